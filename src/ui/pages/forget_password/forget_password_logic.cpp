/*
 * Runs the password reset as a small state machine whose step is state.curState. clickButton()
 * looks up the action of the current step: sendCode() leads on to the code step, acceptCode() to
 * the password step, and resetPassword() ends the flow. check() decides after each input change
 * whether the button is enabled. A change of step does not call it, so the steps switch the button
 * off themselves.
 */
#include "ui/pages/forget_password/forget_password_logic.h"

#include "account/account_rules.h"
#include "account/remembered_credentials.h"
#include "base/detached_task.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/client_user_api.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/loading_request.h"
#include "ui/components/svg_widget.h"
#include "ui/components/toast_utils.h"
#include "ui/router/app_pages.h"

#include <QPointer>

using State = ForgetPasswordState;

void ForgetPasswordLogic::onInit() {
    state.tips = {{State::inputEmail, translate("enterEmail")},
                  {State::inputCode, translate("checkCode")},
                  {State::inputPassword, translate("resetPassword")}};
    state.btnStr.set(translate("sendEmail"));
    // acceptCode() is no coroutine, so immediate() wraps it to fit beside the two actions that
    // are.
    buttonFunctionMap = {
        {State::inputEmail, [this] { return sendCode(); }},
        {State::inputCode, immediate([this] { acceptCode(); })},
        {State::inputPassword, [this] { return resetPassword(); }},
    };
    // Set before the listeners are attached, so the check() at the end of this method is the one
    // that judges the remembered address.
    state.emailController.set(LocalStorage::getString(StorageKeys::account));
    for (Observable<QString>* input : {&state.emailController, &state.codeController,
                                       &state.newPwdController, &state.confirmPwdController}) {
        input->listen(this, [this](const QString&) { check(); });
    }
    check();
}

void ForgetPasswordLogic::check() {
    const QString step = state.curState();
    if (step == QLatin1String(State::inputEmail)) {
        // firstFailure() yields a value when a rule fails, so the button is enabled when it yields
        // none.
        state.confirmBtnEnable.set(
            !AccountRules::firstFailure(AccountRules::emailChecks(state.emailController())));
    } else if (step == QLatin1String(State::inputCode)) {
        // Any text will do here: the code is judged only when it is sent with the new password.
        state.confirmBtnEnable.set(!state.codeController().isEmpty());
    } else {
        const std::optional<MessageKey> failure =
            AccountRules::firstFailure(AccountRules::newPasswordChecks(
                state.newPwdController(), state.confirmPwdController()));
        // With no failure the message is emptied and the button enabled; with one, its translation
        // is shown and the button is off.
        state.errorMsg.set(failure ? translate(*failure) : QString());
        state.confirmBtnEnable.set(!failure);
    }
}

QCoro::Task<void> ForgetPasswordLogic::clickButton() {
    // A step without an entry gives an empty action, and the click then does nothing.
    const auto action = buttonFunctionMap.value(state.curState());
    if (action) {
        co_await action();
    }
}

QCoro::Task<void> ForgetPasswordLogic::sendCode() {
    // The screen may close while the request runs. The pointer then turns null, and the state must
    // not be touched.
    QPointer<ForgetPasswordLogic> self(this);
    SendEmailCodeEntity request;
    request.email = state.emailController();
    auto sent = ClientUserApi::instance().sendForgetPasswordCode(request);
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    ToastUtils::show(translate("sendCodeSuccess"));
    if (!self) {
        co_return;
    }
    state.curState.set(QString::fromLatin1(State::inputCode));
    // Stays off until the next input change runs check() for the code step.
    state.confirmBtnEnable.set(false);
    state.btnStr.set(translate("confirm"));
}

void ForgetPasswordLogic::acceptCode() {
    state.curState.set(QString::fromLatin1(State::inputPassword));
    state.confirmBtnEnable.set(false);
}

QCoro::Task<void> ForgetPasswordLogic::resetPassword() {
    // The request is filled from the state before the wait, and nothing after the wait reads a
    // member. Keep it so, because there is no QPointer here as in sendCode().
    ForgetPasswordRequestEntity request;
    request.code = state.codeController();
    request.email = state.emailController();
    request.password = EncryptUtils::aesEncrypt(state.newPwdController());
    auto sent = ClientUserApi::instance().forgetPassword(request);
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        // The step and the inputs stay as they are, so the user can correct them and press again.
        DialogUtils::showInfoDialog(answer.failure().message);
        co_return;
    }
    // The old password no longer works: nothing remembered may fill it in again.
    RememberedCredentials::clear();
    // A signed-in user's sign-out closes this screen: the controller is not read after this.
    GlobalState::instance().signState.set(SignState::signOut());
    DialogUtils::showInfoDialog(
        translate("forgotPasswordSuccess"), QString(),
        new SvgWidget(QStringLiteral(":/svg/common_icon_success.svg"), 40), [] {
            // The callback captures nothing and looks the navigator up when it runs, as the
            // controller may be gone by then.
            if (Navigator* navigator = Navigator::current()) {
                startDetached(navigator->offNamedUntilMain(QString::fromLatin1(AppPages::signIn)),
                              QStringLiteral("sign-in screen"));
            }
        });
}
