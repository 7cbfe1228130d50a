/*
 * Passes toasts and the region notice to installed functions; without one a toast goes to the log
 * and the notice is dropped.
 */
#include "global/ui_hooks.h"

#include "base/logger_manager.h"

UiHooks& UiHooks::instance() {
    static UiHooks hooks;
    return hooks;
}

void UiHooks::toast(const QString& message) const {
    if (showToast) {
        showToast(message);
    } else {
        loggerManager().writeOperationLog(QStringLiteral("toast---") + message);
    }
}

void UiHooks::notAvailableUseView() const {
    if (showNotAvailableUseView) {
        showNotAvailableUseView();
    }
}
