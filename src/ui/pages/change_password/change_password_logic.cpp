#include "ui/pages/change_password/change_password_logic.h"

#include "base/account_rules.h"
#include "base/encrypt_utils.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/base_client_user_api.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

QCoro::Task<void> ChangePasswordLogic::confirm() {
    const QString oldPassword = state.oldPasswordController();
    const QString newPassword = state.newPasswordController();
    AccountRules::Checks checks{{oldPassword.isEmpty(), "oldPasswordEmpty"}};
    const AccountRules::Checks newChecks = AccountRules::newPasswordChecks(
        newPassword, state.confirmPasswordController(), "newPasswordEmpty");
    checks.insert(checks.end(), newChecks.begin(), newChecks.end());
    const QString failure = AccountRules::firstFailure(checks);
    if (!failure.isEmpty()) {
        ToastUtils::show(translate(failure));
        co_return;
    }
    ModifyPasswordRequestEntity request;
    request.newPwd = EncryptUtils::aesEncrypt(newPassword);
    request.oldPwd = EncryptUtils::aesEncrypt(oldPassword);
    auto sent = BaseClientUserApi::instance().modifyPassword(request);
    const NetResponse response = co_await underLoading(std::move(sent));
    if (!response.isSuccess()) {
        ToastUtils::show(response.msg.value_or(QString()));
        co_return;
    }
    ToastUtils::show(translate(QStringLiteral("modifySuccess")));
    // The sign-out closes this screen; the controller is not read after it.
    GlobalState::instance().signState.set(SignState::signOut());
    if (Navigator* navigator = Navigator::current()) {
        navigator->popUntilMain();
    }
}
