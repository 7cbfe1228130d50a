/*
 * Lets lower layers ask for dialogs, screens and the window through functions installed from
 * outside. Each call checks its function first; without one a toast is logged, a confirmation is
 * refused and the rest do nothing.
 */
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

QCoro::Task<bool> ViewHooks::confirm(const QString& title, const QString& content) const {
    if (!showConfirm) {
        co_return false;
    }
    // Both texts are references used across the wait, so the caller must keep them alive until the
    // task ends.
    co_return co_await showConfirm(title, content);
}

void ViewHooks::loading() const {
    if (showLoading) {
        showLoading();
    }
}

QCoro::Task<void> ViewHooks::dismissLoadingDialog() const {
    // Ends only when the installed dismissal has finished, so code after the wait runs without the
    // indicator.
    if (dismissLoading) {
        co_await dismissLoading();
    }
}

void ViewHooks::backToMain() const {
    if (popUntilMain) {
        popUntilMain();
    }
}

void ViewHooks::open(const QString& route) const {
    if (openRoute) {
        openRoute(route);
    }
}

void ViewHooks::windowToFront() const {
    if (bringWindowToFront) {
        bringWindowToFront();
    }
}
