/*
 * Checks the entered password, sends it encrypted and brings the session's password flag up to
 * date. confirm() drives the sequence and calls refreshPasswordFlag() on both outcomes. The latter
 * is static and uses no controller, so it can still run if the screen has gone during a wait.
 */
#include "ui/pages/set_password/set_password_logic.h"

#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "i18n/messages.h"
#include "network/api/base_client_user_api.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/form_checks.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QPointer>

QCoro::Task<void> SetPasswordLogic::confirm() {
    const QString password = state.newPasswordController();
    if (!passesChecks(AccountRules::newPasswordChecks(password, state.confirmPasswordController(),
                                                      "newPasswordEmpty"))) {
        co_return;
    }
    QPointer<SetPasswordLogic> self(this);
    DialogUtils::showLoading();
    InitPasswordRequestEntity request;
    request.password = EncryptUtils::aesEncrypt(password);
    auto setting = BaseClientUserApi::instance().initPassword(request);
    const ApiResult<BaseResponseEntity> answer = co_await setting;
    if (!answer) {
        // On failure the indicator closes before the flag is read again; on success it stays up
        // until that is done.
        co_await DialogUtils::dismissDialog();
        co_await refreshPasswordFlag();
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    co_await refreshPasswordFlag();
    co_await DialogUtils::dismissDialog();
    ToastUtils::show(translate("setSuccess"));
    Navigator* navigator = Navigator::current();
    // Goes back only if this controller still exists and its screen is the current one; otherwise
    // another screen would be closed.
    if (self && navigator && navigator->currentLogic() == self) {
        navigator->back();
    }
}

QCoro::Task<void> SetPasswordLogic::refreshPasswordFlag() {
    auto fetching = BaseClientUserApi::instance().getUserInfo();
    const ApiResult<UserInfoResponseEntity> answer = co_await fetching;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    // Read after the wait, so the change is made to the user held now. This is a copy, and only
    // the flag is altered in it.
    std::optional<UserInfoResponseData> user = UserUtils::userModule().value();
    // The session may have ended while the answer was on its way.
    if (!user || !answer->data) {
        co_return;
    }
    user->pwdIsNull = answer->data->pwdIsNull;
    // Set before the file update, which is given no user of its own.
    UserUtils::userModule().set(std::move(user));
    UserUtils::updateUserInfoFile();
}
