/*
 * Posts the device removal and the two steps of a password reset. No options are passed, so no
 * "x-token" header is added and these calls work while nobody is signed in.
 */
#include "network/api/client_user_api.h"

ClientUserApi& ClientUserApi::instance() {
    static ClientUserApi api;
    return api;
}

QCoro::Task<ApiResult<BaseResponseEntity>> ClientUserApi::removeDevice(
    RemoveDeviceRequestEntity request) {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/V2Offline")), {.data = body(request)}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> ClientUserApi::sendForgetPasswordCode(
    SendEmailCodeEntity request) {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/forgetPwd/send")), {.data = body(request)}));
}

// Second step of the reset: it follows `sendForgetPasswordCode`, which has the code sent.
QCoro::Task<ApiResult<BaseResponseEntity>> ClientUserApi::forgetPassword(
    ForgetPasswordRequestEntity request) {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/forgetPwd/check")), {.data = body(request)}));
}
