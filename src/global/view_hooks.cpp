#include "global/view_hooks.h"

#include "base/logger_manager.h"

ViewHooks& ViewHooks::instance() {
    static ViewHooks hooks;
    return hooks;
}

void ViewHooks::toast(const QString& message) const {
    if (showToast) {
        showToast(message);
    } else {
        loggerManager().writeOperationLog(QStringLiteral("toast---") + message);
    }
}

void ViewHooks::notAvailableUseView() const {
    if (showNotAvailableUseView) {
        showNotAvailableUseView();
    }
}
