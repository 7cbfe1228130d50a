/*
 * Sends the requests for registration, sign-in and sign-out under the "/base" path. Each method
 * turns its record into JSON text and returns the task from `recordOf`, without awaiting it.
 * Sign-in takes two calls in order, `signInV2` and then `getTokenV2`, because the second needs the
 * token from the first. Only `logout` adds the session header.
 */
#include "network/api/base_api.h"

BaseApi& BaseApi::instance() {
    static BaseApi api;
    return api;
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseApi::signUp(SignUpRequestEntity request) {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/register/check")), {.data = body(request)}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseApi::sendSignUpEmailCode(
    SendEmailCodeEntity request) {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/register/email/sendCode")), {.data = body(request)}));
}

QCoro::Task<ApiResult<SignInV2ResponseEntity>> BaseApi::signInV2(SignInRequestEntity request) {
    return recordOf<SignInV2ResponseEntity>(
        NetClient::post(url(QStringLiteral("/V2Login")), {.data = body(request)}));
}

QCoro::Task<ApiResult<GetTokenResponseEntity>> BaseApi::getTokenV2(GetTokenRequestEntity request) {
    return recordOf<GetTokenResponseEntity>(
        NetClient::post(url(QStringLiteral("/V2GetToken")), {.data = body(request)}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseApi::logout(LogoutRequestEntity request) {
    // `withToken()` reads the session token when `logout` is called, so call this before the
    // session's token is cleared.
    return recordOf<BaseResponseEntity>(NetClient::post(
        url(QStringLiteral("/logout")),
        {.data = body(request), .options = withToken(), .timeout = logoutTimeoutMs}));
}
