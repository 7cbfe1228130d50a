#include "network/api/client_user_api.h"

ClientUserApi& ClientUserApi::instance() {
    static ClientUserApi api;
    return api;
}

QCoro::Task<NetResponse> ClientUserApi::removeDevice(RemoveDeviceRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/V2Offline")), {.data = body(request)});
}

QCoro::Task<NetResponse> ClientUserApi::sendForgetPasswordCode(SendEmailCodeEntity request) {
    return NetClient::post(url(QStringLiteral("/forgetPwd/send")), {.data = body(request)});
}

QCoro::Task<NetResponse> ClientUserApi::forgetPassword(ForgetPasswordRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/forgetPwd/check")), {.data = body(request)});
}
