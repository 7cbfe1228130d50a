#include "support/service_sign_in.h"

#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"

#include <qcoro/qcorotask.h>

namespace {

QString dataText(const NetResponse& response, const char* key) {
    if (!response.isSuccess() || !response.data || !response.data->contains("data") ||
        !(*response.data)["data"].is_object()) {
        return {};
    }
    return QString::fromStdString((*response.data)["data"].value(key, ""));
}

}  // namespace

QString signInThroughApi(const QString& email, const QString& password, const QString& deviceCode) {
    SignInRequestEntity login;
    login.username = email;
    login.password = EncryptUtils::aesEncrypt(password);
    const QString baseToken =
        dataText(QCoro::waitFor(BaseApi::instance().signInV2(login)), "baseToken");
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
    exchange.fcmToken = deviceCode;
    const QString token =
        dataText(QCoro::waitFor(BaseApi::instance().getTokenV2(exchange)), "token");
    if (token.isEmpty()) {
        return {};
    }
    const NetResponse info = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(token));
    if (!info.isSuccess()) {
        return {};
    }
    UserUtils::userModule().set(UserInfoResponseData::fromJson((*info.data)["data"]));
    return token;
}
