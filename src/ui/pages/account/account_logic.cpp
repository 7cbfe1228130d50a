/*
 * Loads the account page's flags, opens the password page and signs the user out. The last two are
 * coroutines during which the controller may be deleted: openSetPassword guards itself with a
 * QPointer, while logout copies the flag it needs before its first await.
 */
#include "ui/pages/account/account_logic.h"

#include "account/remembered_credentials.h"
#include "account/user_utils.h"
#include "base/firebase_utils.h"
#include "base/local_storage.h"
#include "base/time_text.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/base_api.h"
#include "platform/device_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/router/app_pages.h"

#include <QPointer>

void AccountLogic::onInit() {
    state.hasPassword.set(UserUtils::hasPassword());
    // The stored value is taken over as it is; true makes logout clear the remembered credentials.
    state.isNoRemember.set(LocalStorage::getBool(StorageKeys::remember));
}

QCoro::Task<void> AccountLogic::openSetPassword() {
    Navigator* navigator = Navigator::current();
    if (!navigator) {
        co_return;
    }
    QPointer<AccountLogic> self(this);
    auto closed = navigator->toNamed(QString::fromLatin1(AppPages::setPassword));
    co_await closed;
    // The flag is read again because the page just closed may have changed the password.
    if (self) {
        state.hasPassword.set(UserUtils::hasPassword());
    }
}

QCoro::Task<void> AccountLogic::logout() {
    // A session that ends meanwhile closes this page: nothing below reads the controller.
    const bool forgetCredentials = state.isNoRemember();
    DialogUtils::showLoading();
    LogoutRequestEntity request;
    request.deviceCode = co_await DeviceUtils::getDeviceId();
    request.deviceName = co_await DeviceUtils::getDeviceBrand();
    // A copy, so the e-mail reported after the request is that of the user who signed out, even if
    // the shared record changes meanwhile.
    const std::optional<UserInfoResponseData> user = UserUtils::userModule().value();
    const std::optional<QString> email = user ? user->email : std::nullopt;
    request.email = email.value_or(QString());
    request.phoneNum = QString();
    request.userUuid = user ? user->uuid.value_or(QString()) : QString();
    auto signingOut = BaseApi::instance().logout(request);
    const ApiResult<BaseResponseEntity> answer = co_await signingOut;
    co_await DialogUtils::dismissDialog();
    if (answer) {
        FirebaseUtils::setEvent(
            QStringLiteral("user_sign_out"),
            {{QStringLiteral("timestamp"), TimeText::plain()},
             {QStringLiteral("email"), email.value_or(QStringLiteral("unknown"))}});
        ToastUtils::show(translate("logoutSuccess"));
    } else {
        ToastUtils::show(answer.failure().message);
    }
    // From here on the steps run for a failed request too, so the client signs out locally
    // whatever the service answers.
    if (forgetCredentials) {
        RememberedCredentials::clear();
    } else {
        RememberedCredentials::writeBack();
    }
    GlobalState& global = GlobalState::instance();
    // Changed after the credentials are dealt with, since listeners react to the end of the
    // session.
    global.signState.set(SignState::signOut());
    global.signInWaiting.set(false);
}
