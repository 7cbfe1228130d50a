#pragma once

#include "model/account_records.h"
#include "model/user_records.h"
#include "network/api/api_group.h"

// Account creation, sign-in and sign-out; none of these carry a session token. Every failure is
// left to the caller.
class BaseApi : public ApiGroup {
public:
    static BaseApi& instance();

    QCoro::Task<ApiResult<BaseResponseEntity>> signUp(SignUpRequestEntity request);
    QCoro::Task<ApiResult<BaseResponseEntity>> sendSignUpEmailCode(SendEmailCodeEntity request);
    // E-mail and password to a base token.
    QCoro::Task<ApiResult<SignInV2ResponseEntity>> signInV2(SignInRequestEntity request);
    // Base token to a session token.
    QCoro::Task<ApiResult<GetTokenResponseEntity>> getTokenV2(GetTokenRequestEntity request);
    // Signs this device out with the session token, so that only the session itself can end it;
    // gives up after 5 seconds.
    QCoro::Task<ApiResult<BaseResponseEntity>> logout(LogoutRequestEntity request);

    static constexpr int logoutTimeoutMs = 5000;

private:
    BaseApi() : ApiGroup(QStringLiteral("/base")) {}
};
