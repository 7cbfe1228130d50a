/*
 * Signs the user in through the system browser or with an e-mail and password, and turns the base
 * token that either route yields into the current session. Control runs from toLoginH5 through the
 * listener to handleResult and on to signIn, where both routes meet. signIn exchanges the base
 * token for a session token, fetches the user with it and only then sets the shared user record.
 * signInSuccess comes last because the user file and the sign-in report are both made from that
 * record.
 */
#include "account/login_utils.h"

#include "account/user_utils.h"
#include "account/websocket_utils.h"
#include "base/detached_task.h"
#include "base/encrypt_utils.h"
#include "base/firebase_utils.h"
#include "base/local_storage.h"
#include "base/time_text.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"
#include "network/net_url.h"
#include "platform/device_utils.h"
#include "platform/network_utils.h"

#include <QDateTime>
#include <QUrl>
#include <QUuid>

namespace {

// Dropped on the desktop, but computed all the same.
QCoro::Task<void> reportSignIn() {
    // The e-mail is copied out before the first co_await, so a record that changes while the
    // device queries are pending does not alter the report.
    const auto& user = UserUtils::userModule().value();
    const QString email = user ? user->email.value_or(QString()) : QString();
    const QString deviceCode = co_await DeviceUtils::getDeviceId();
    const QString deviceOs = co_await DeviceUtils::getDeviceOs();
    FirebaseUtils::setEvent(QStringLiteral("user_sign_in"),
                            {{QStringLiteral("timestamp"), TimeText::plain()},
                             {QStringLiteral("email"), email},
                             {QStringLiteral("deviceCode"), deviceCode},
                             {QStringLiteral("deviceOs"), deviceOs}});
}

}  // namespace

// The lambda runs on the first call only, so callbackReceived is connected once and every caller
// shares one listener. That sharing is what lets a newer wait end the one before.
LoginCallbackListener& LoginUtils::listener() {
    static LoginCallbackListener* instance = [] {
        auto* created = new LoginCallbackListener();
        QObject::connect(created, &LoginCallbackListener::callbackReceived, created,
                         [] { ViewHooks::instance().windowToFront(); });
        return created;
    }();
    return *instance;
}

QCoro::Task<void> LoginUtils::toLoginH5() {
    const Environment& environment = AppConfig::instance().environment;
    if (!co_await ViewHooks::instance().confirm(environment.appName,
                                                translate("wantsToUseBrowserToSignIn"))) {
        co_return;
    }
    GlobalState::instance().signInWaiting.set(true);
    const QString callbackUrlScheme = co_await getCallbackUrlScheme();
    if (callbackUrlScheme.isEmpty()) {
        co_return;
    }
    // The same scheme goes into the page's code and to the listener, so the browser comes back to
    // the very port that is being waited on.
    auto waiting = listener().authenticate(getUrl(callbackUrlScheme), callbackUrlScheme);
    const LoginCallbackListener::Result result = co_await waiting;
    // A browser that does not come back ends the attempt silently; the e-mail sign-in stays
    // offered.
    if (!result.callback) {
        co_return;
    }
    GlobalState::instance().signInWaiting.set(false);
    ViewHooks::instance().loading();
    auto signingIn = handleResult(*result.callback);
    co_await signingIn;
    auto dismissing = ViewHooks::instance().dismissLoadingDialog();
    co_await dismissing;
}

QCoro::Task<QString> LoginUtils::getCallbackUrlScheme() {
    const QList<int> ports = co_await NetworkUtils::getAvailablePorts(1);
    if (ports.isEmpty()) {
        co_return QString();
    }
    co_return QStringLiteral("http://localhost:") + QString::number(ports.first());
}

QString LoginUtils::getScheme(const QString& callbackUrlScheme) {
    return callbackUrlScheme + QLatin1Char('/');
}

// Packs the return address, the time in milliseconds, a UUID made anew on each call and the
// language into one JSON object, and encrypts its text as the single code parameter.
QString LoginUtils::getUrl(const QString& callbackUrlScheme) {
    Json code = Json::object();
    code["scheme"] = getScheme(callbackUrlScheme).toStdString();
    code["currentDate"] = QDateTime::currentMSecsSinceEpoch();
    code["clientId"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    code["language"] = Language::localeText(Language::currentLocale().value()).toStdString();
    const QString encrypted = EncryptUtils::aesEncrypt(QString::fromStdString(code.dump()));
    // Percent-encoding keeps characters such as "+", "&" or "=" in the encrypted text from being
    // read as query syntax; "+" becomes "%2B".
    return NetUrl::signInH5() + QStringLiteral("?code=") +
           QString::fromLatin1(QUrl::toPercentEncoding(encrypted));
}

QCoro::Task<bool> LoginUtils::handleResult(SignInCallback callback) {
    if (!callback.isComplete()) {
        ViewHooks::instance().open(QStringLiteral("/signIn"));
        co_return false;
    }
    // A session may have been established while the browser was open; it is kept, and the new
    // token is not used.
    if (GlobalState::instance().isSignIn()) {
        ViewHooks::instance().toast(translate("doNotSignInRepeat"));
        co_return false;
    }
    // A named argument: this compiler destroys a temporary inside a co_await expression twice.
    SignInArgs args{.baseToken = callback.token, .type = callback.type};
    auto signingIn = signIn(std::move(args));
    co_return co_await signingIn;
}

QCoro::Task<bool> LoginUtils::signIn(SignInArgs args) {
    std::optional<QString> baseToken = args.baseToken;
    std::optional<QString> type = args.type;
    // With both e-mail and password present, the answer of this request replaces any base token
    // and type passed in.
    if (args.email && args.password) {
        SignInRequestEntity request;
        request.username = args.email;
        request.password = args.password;
        auto signingIn = BaseApi::instance().signInV2(request);
        const ApiResult<SignInV2ResponseEntity> answer = co_await signingIn;
        if (!answer) {
            toastFailureMessage(answer.failure());
            co_return false;
        }
        // A successful answer may still carry no data; the missing base token then ends the
        // sign-in at the check below.
        baseToken = answer->data ? answer->data->baseToken : std::nullopt;
        type = QStringLiteral("password");
    }
    if (!baseToken || !type) {
        co_return false;
    }

    GetTokenRequestEntity tokenRequest;
    tokenRequest.flag = type;
    tokenRequest.token = baseToken;
    tokenRequest.deviceType = DeviceUtils::getDeviceType();
    tokenRequest.deviceName = co_await DeviceUtils::getDeviceName();
    tokenRequest.deviceOs = co_await DeviceUtils::getDeviceOs();
    tokenRequest.deviceCode = co_await DeviceUtils::getDeviceId();
    // No push service on the desktop: the device code stands in for its token.
    tokenRequest.fcmToken = tokenRequest.deviceCode;
    auto exchanging = BaseApi::instance().getTokenV2(tokenRequest);
    const ApiResult<GetTokenResponseEntity> tokenAnswer = co_await exchanging;
    if (!tokenAnswer) {
        toastFailureMessage(tokenAnswer.failure());
        co_return false;
    }
    const std::optional<QString> token =
        tokenAnswer->data ? tokenAnswer->data->token : std::nullopt;
    if (!token) {
        co_return false;
    }

    // The new token is passed explicitly because the user record does not hold it until this
    // request has succeeded.
    auto fetchingUser = BaseClientUserApi::instance().getUserInfo(token);
    const ApiResult<UserInfoResponseEntity> userAnswer = co_await fetchingUser;
    if (!userAnswer) {
        toastFailureMessage(userAnswer.failure());
        co_return false;
    }
    std::optional<UserInfoResponseData> user = userAnswer->data;
    if (!user) {
        co_return false;
    }
    // The tokens and the type are added to the fetched user before it becomes current, since the
    // record is saved whole and checkUserLogin rejects a saved one without a token.
    user->token = token;
    user->baseToken = baseToken;
    user->loginType = type;
    UserUtils::userModule().set(std::move(user));
    if (args.email) {
        LocalStorage::setString(StorageKeys::account, *args.email);
    } else {
        LocalStorage::remove(StorageKeys::account);
    }
    signInSuccess();
    co_return true;
}

void LoginUtils::signInSuccess() {
    GlobalState::instance().signState.set(SignState::signIn());
    // Detached, so neither the report nor the WebSocket connection is awaited before the return to
    // the main view.
    startDetached(reportSignIn(), QStringLiteral("sign-in report"));
    UserUtils::updateUserInfoFile();
    startDetached(WebsocketUtils::connect(), QStringLiteral("WebSocket channel"));
    ViewHooks::instance().backToMain();
    ViewHooks::instance().toast(translate("signSuccess"));
}
