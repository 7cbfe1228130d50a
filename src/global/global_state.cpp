/*
 * Turns changes of the two observable states into actions. Once init has registered the listeners,
 * any sign state other than signed in runs the sign-out steps, which in turn reset the connection
 * state and so reach the second listener. That one logs each change and reports a connection that
 * came up.
 */
#include "global/global_state.h"

#include "base/firebase_utils.h"
#include "base/logger_manager.h"
#include "base/time_text.h"

GlobalState& GlobalState::instance() {
    static GlobalState state;
    return state;
}

void GlobalState::init(bool hasSavedSignIn) {
    if (initialised_) {
        return;
    }
    initialised_ = true;
    // The listeners come first so that they run before any screen's; the start value itself
    // is not a change to act on.
    signState.set(hasSavedSignIn ? SignState::signIn() : SignState::signOut());
    signState.listen([this](const SignState& state) { signStateChanged(state); });
    connectState.listen([this](const ConnectState& state) { connectStateChanged(state); });
}

void GlobalState::signStateChanged(const SignState& state) {
    if (state == SignState::signIn()) {
        return;
    }
    // Going offline shows its dialog and then signs out in full, like a plain sign-out.
    if (state == SignState::offLine() && signOutSteps_.showOfflineDialog) {
        signOutSteps_.showOfflineDialog();
    }
    signOut();
}

void GlobalState::signOut() {
    const auto& steps = signOutSteps_;
    // Without a currentRoute step the open screen is unknown, so the screens are popped anyway; on
    // "/main" there is nothing to pop.
    if (steps.popUntilMain &&
        (!steps.currentRoute || steps.currentRoute() != QLatin1String("/main"))) {
        steps.popUntilMain();
    }
    // Has to come before the state is set to unConnected below: after that both tests would be
    // false and the running connection would not be closed.
    if ((isConnected() || isConnecting()) && steps.closeConnect) {
        steps.closeConnect();
    }
    hasUnreadTicket.set(false);
    connectState.set(ConnectState::unConnected);
    if (steps.disposeWebSocket) {
        steps.disposeWebSocket();
    }
    if (steps.clearUserCache) {
        steps.clearUserCache();
    }
}

void GlobalState::connectStateChanged(const ConnectState& state) {
    loggerManager().writeOperationLog(QStringLiteral("connectStateChanged---") +
                                      QString::number(state.value));
    if (state == ConnectState::connected) {
        FirebaseUtils::setEvent(QStringLiteral("start_accelerate"),
                                {{QStringLiteral("timestamp"), TimeText::plain()},
                                 {QStringLiteral("mode"), QStringLiteral("smart")},
                                 {QStringLiteral("success"), QStringLiteral("true")}});
    }
}
