/*
 * Validates the three password fields, sends the old and the new password encrypted to the
 * service, and on success ends the session and returns to the main screen. A failed check or
 * request leaves the coroutine early, with the session and the fields untouched.
 */
#include "ui/pages/change_password/change_password_logic.h"

#include "base/encrypt_utils.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/base_client_user_api.h"
#include "ui/components/form_checks.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

QCoro::Task<void> ChangePasswordLogic::confirm() {
    const QString oldPassword = state.oldPasswordController();
    const QString newPassword = state.newPasswordController();
    // The old password's check goes first and those of the new password are appended, so the list
    // follows the order of the fields on the screen.
    AccountRules::Checks checks{{oldPassword.isEmpty(), "oldPasswordEmpty"}};
    const AccountRules::Checks newChecks = AccountRules::newPasswordChecks(
        newPassword, state.confirmPasswordController(), "newPasswordEmpty");
    checks.insert(checks.end(), newChecks.begin(), newChecks.end());
    if (!passesChecks(checks)) {
        co_return;
    }
    ModifyPasswordRequestEntity request;
    request.newPwd = EncryptUtils::aesEncrypt(newPassword);
    request.oldPwd = EncryptUtils::aesEncrypt(oldPassword);
    auto sent = BaseClientUserApi::instance().modifyPassword(request);
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    ToastUtils::show(translate("modifySuccess"));
    // The sign-out closes this screen; the controller is not read after it.
    GlobalState::instance().signState.set(SignState::signOut());
    // There may be no current navigator, hence the test; the session has already ended by then.
    if (Navigator* navigator = Navigator::current()) {
        navigator->popUntilMain();
    }
}
