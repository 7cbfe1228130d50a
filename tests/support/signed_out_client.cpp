/*
 * Puts process-wide singletons into a known state for a test. Both functions assign a default-made
 * object before filling in their own entries, so no step or hook of an earlier test survives.
 */
#include "support/signed_out_client.h"

#include "account/user_utils.h"
#include "account/websocket_utils.h"
#include "global/global_state.h"
#include "global/view_hooks.h"

void startSignedOut() {
    GlobalState& global = GlobalState::instance();
    global.signState.set(SignState::signOut());
    UserUtils::userModule().set(std::nullopt);
    global.signOutSteps() = SignOutSteps{};
    SignOutSteps& steps = global.signOutSteps();
    steps.disposeWebSocket = &WebsocketUtils::dispose;
    steps.clearUserCache = &UserUtils::clearUserCache;
}

void confirmEveryQuestion(QStringList& toasts) {
    ViewHooks& hooks = ViewHooks::instance();
    hooks = ViewHooks{};
    hooks.showConfirm = [](const QString&, const QString&) -> QCoro::Task<bool> { co_return true; };
    // Keeps a reference to `toasts` after this function has returned.
    hooks.showToast = [&toasts](const QString& message) { toasts.append(message); };
}
