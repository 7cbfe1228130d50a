#include "network/api/base_api.h"

BaseApi& BaseApi::instance() {
    static BaseApi api;
    return api;
}

QCoro::Task<NetResponse> BaseApi::signUp(SignUpRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/register/check")), {.data = body(request)});
}

QCoro::Task<NetResponse> BaseApi::sendSignUpEmailCode(SendEmailCodeEntity request) {
    return NetClient::post(url(QStringLiteral("/register/email/sendCode")),
                           {.data = body(request)});
}

QCoro::Task<NetResponse> BaseApi::signInV2(SignInRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/V2Login")), {.data = body(request)});
}

QCoro::Task<NetResponse> BaseApi::getTokenV2(GetTokenRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/V2GetToken")), {.data = body(request)});
}

QCoro::Task<NetResponse> BaseApi::logout(LogoutRequestEntity request) {
    return NetClient::post(
        url(QStringLiteral("/logout")),
        {.data = body(request), .options = withToken(), .timeout = logoutTimeoutMs});
}
