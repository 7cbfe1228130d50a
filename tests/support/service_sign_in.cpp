/*
 * Makes three API calls in order, waiting for each: the password sign-in gives a base token, the
 * exchange turns it into a session token, and that token fetches the user record. The record is
 * stored only after all three succeed, so a failure returns an empty string without touching the
 * current user.
 */
#include "support/service_sign_in.h"

#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"

#include <qcoro/qcorotask.h>

QString signInThroughApi(const QString& email, const QString& password, const QString& deviceCode) {
    SignInRequestEntity login;
    login.username = email;
    login.password = EncryptUtils::aesEncrypt(password);
    const auto signedIn = QCoro::waitFor(BaseApi::instance().signInV2(login));
    // No answer, an answer without data and data without a token all become an empty string, so
    // one check covers them.
    const QString baseToken =
        signedIn && signedIn->data ? signedIn->data->baseToken.value_or(QString()) : QString();
    if (baseToken.isEmpty()) {
        return {};
    }
    GetTokenRequestEntity exchange;
    exchange.deviceCode = deviceCode;
    exchange.deviceName = QStringLiteral("Test box");
    exchange.deviceOs = QStringLiteral("linux_6.1");
    exchange.deviceType = QStringLiteral("linux");
    exchange.flag = QStringLiteral("password");
    exchange.token = baseToken;
    // The device code doubles as the push token, so no separate value is needed.
    exchange.fcmToken = deviceCode;
    const auto exchanged = QCoro::waitFor(BaseApi::instance().getTokenV2(exchange));
    const QString token =
        exchanged && exchanged->data ? exchanged->data->token.value_or(QString()) : QString();
    if (token.isEmpty()) {
        return {};
    }
    const auto info = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(token));
    if (!info || !info->data) {
        return {};
    }
    UserUtils::userModule().set(*info->data);
    return token;
}
