#include "ui/pages/set_password/set_password_logic.h"

#include "account/user_utils.h"
#include "base/account_rules.h"
#include "base/encrypt_utils.h"
#include "i18n/messages.h"
#include "network/api/base_client_user_api.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QPointer>

QCoro::Task<void> SetPasswordLogic::confirm() {
    const QString password = state.newPasswordController();
    const QString failure = AccountRules::firstFailure(AccountRules::newPasswordChecks(
        password, state.confirmPasswordController(), "newPasswordEmpty"));
    if (!failure.isEmpty()) {
        ToastUtils::show(translate(failure));
        co_return;
    }
    QPointer<SetPasswordLogic> self(this);
    DialogUtils::showLoading();
    InitPasswordRequestEntity request;
    request.password = EncryptUtils::aesEncrypt(password);
    const NetResponse response = co_await BaseClientUserApi::instance().initPassword(request);
    if (!response.isSuccess()) {
        co_await DialogUtils::dismissDialog();
        co_await refreshPasswordFlag();
        ToastUtils::show(response.msg.value_or(QString()));
        co_return;
    }
    co_await refreshPasswordFlag();
    co_await DialogUtils::dismissDialog();
    ToastUtils::show(translate(QStringLiteral("setSuccess")));
    Navigator* navigator = Navigator::current();
    if (self && navigator && navigator->currentLogic() == self) {
        navigator->back();
    }
}

QCoro::Task<void> SetPasswordLogic::refreshPasswordFlag() {
    const NetResponse response = co_await BaseClientUserApi::instance().getUserInfo();
    if (!response.isSuccess()) {
        ToastUtils::show(response.msg.value_or(QString()));
        co_return;
    }
    const auto answer = UserInfoResponseEntity::fromJson(response.data.value_or(Json()));
    std::optional<UserInfoResponseData> user = UserUtils::userModule().value();
    // The session may have ended while the answer was on its way.
    if (!user || !answer.data) {
        co_return;
    }
    user->pwdIsNull = answer.data->pwdIsNull;
    UserUtils::userModule().set(std::move(user));
    UserUtils::updateUserInfoFile();
}
