/*
 * Runs the two requests of the sign-up form as coroutines and the timer that spaces out code
 * mails. Each coroutine checks the input first, then suspends on the network, during which the
 * user may leave and the controller may be deleted. Hence input is copied into locals before the
 * first suspension, and a QPointer tells afterwards whether the controller is still there.
 */
#include "ui/pages/sign_up/sign_up_logic.h"

#include "account/user_utils.h"
#include "base/detached_task.h"
#include "base/encrypt_utils.h"
#include "base/firebase_utils.h"
#include "base/time_text.h"
#include "i18n/messages.h"
#include "network/api/base_api.h"
#include "platform/device_utils.h"
#include "ui/components/form_checks.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QPointer>

namespace {

// A free function that uses nothing of the controller, so it can outlive the screen. The e-mail
// comes from the stored user, not from the form, and is "unknown" without one; it is copied before
// the co_await, so the user reference is not read after the suspension.
QCoro::Task<void> reportSignUp() {
    const auto& user = UserUtils::userModule().value();
    const QString email = user && user->email ? *user->email : QStringLiteral("unknown");
    const QString deviceCode = co_await DeviceUtils::getDeviceId();
    FirebaseUtils::setEvent(QStringLiteral("user_register"),
                            {{QStringLiteral("timestamp"), TimeText::plain()},
                             {QStringLiteral("email"), email},
                             {QStringLiteral("deviceCode"), deviceCode}});
}

}  // namespace

SignUpLogic::SignUpLogic() {
    countdown_.setInterval(1000);
    connect(&countdown_, &QTimer::timeout, this, &SignUpLogic::countdownTick);
}

QCoro::Task<void> SignUpLogic::sendCode() {
    const QString email = state.emailController();
    if (!passesChecks(AccountRules::emailChecks(email))) {
        co_return;
    }
    // No second request while the first is on its way.
    state.sendButtonEnable.set(false);
    // Turns null if the controller is deleted during the request; state is a member, so it must
    // not be touched then.
    QPointer<SignUpLogic> self(this);
    SendEmailCodeEntity request;
    request.email = email;
    auto sending = BaseApi::instance().sendSignUpEmailCode(request);
    const ApiResult<BaseResponseEntity> answer = co_await sending;
    if (!self) {
        co_return;
    }
    // A failed request starts no countdown, so the button has to be enabled again here or no retry
    // would be possible.
    if (!answer) {
        state.sendButtonEnable.set(true);
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    ToastUtils::show(translate("sendCodeSuccess"));
    startCountdown();
}

void SignUpLogic::startCountdown() {
    state.isCountdown.set(true);
    state.sendButtonEnable.set(false);
    countdown_.start();
}

// Counts 60, 59, ... 1 and never shows 0: 59 ticks bring the value to 1, and the 60th ends the
// wait and restores 60 for the next round. isCountdown is cleared before the value is restored, so
// no listener sees a running countdown jump back to 60.
void SignUpLogic::countdownTick() {
    if (state.countdownSeconds() == 1) {
        countdown_.stop();
        state.isCountdown.set(false);
        state.sendButtonEnable.set(true);
        state.countdownSeconds.set(SignUpState::countdownSecondsInit);
        return;
    }
    state.countdownSeconds.set(state.countdownSeconds() - 1);
}

QCoro::Task<void> SignUpLogic::signUp() {
    const QString email = state.emailController();
    const QString code = state.verifyCodeController();
    const QString password = state.passwordController();
    AccountRules::Checks checks = AccountRules::emailChecks(email);
    // The flag in a check is true when the check fails. Order matters, as the first failure
    // decides: e-mail, then code, then passwords.
    checks.push_back({code.isEmpty(), "verifyCodeEmpty"});
    const AccountRules::Checks passwordChecks =
        AccountRules::newPasswordChecks(password, state.passwordConfirmController());
    checks.insert(checks.end(), passwordChecks.begin(), passwordChecks.end());
    if (!passesChecks(checks)) {
        co_return;
    }
    QPointer<SignUpLogic> self(this);
    SignUpRequestEntity request;
    request.deviceCode = co_await DeviceUtils::getDeviceId();
    request.email = email;
    request.password = EncryptUtils::aesEncrypt(password);
    request.verifyCode = code;
    auto sent = BaseApi::instance().signUp(request);
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    ToastUtils::show(translate("signUpSuccess"));
    // Detached, so leaving the screen does not wait for the report.
    startDetached(reportSignUp(), QStringLiteral("sign-up report"));
    Navigator* navigator = Navigator::current();
    // Goes back only while this controller is still the top one; otherwise back() would close some
    // other screen the user has moved to.
    if (self && navigator && navigator->currentLogic() == self) {
        navigator->back();
    }
}
