/*
 * Asks the service to delete the account once the agreement is ticked, then signs out here and
 * returns to the main screen. Without the tick no request is made, and a failed request shows its
 * message and keeps the session.
 */
#include "ui/pages/delete_account/delete_account_logic.h"

#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/base_client_user_api.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

QCoro::Task<void> DeleteAccountLogic::deleteAccount() {
    if (!state.isAgree()) {
        ToastUtils::show(translate("clickAgree"));
        co_return;
    }
    auto sent = BaseClientUserApi::instance().destroyData();
    auto loading = underLoading(std::move(sent));
    const ApiResult<BaseResponseEntity> answer = co_await loading;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return;
    }
    // The sign-out closes this screen; the controller is not read after it.
    GlobalState::instance().signState.set(SignState::signOut());
    ToastUtils::show(translate("deleteAccountSuccess"));
    // Without a current navigator there is nothing to pop, and the sign-out above still holds.
    if (Navigator* navigator = Navigator::current()) {
        navigator->popUntilMain();
    }
}
