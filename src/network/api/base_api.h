#pragma once

#include "model/account_records.h"
#include "model/user_records.h"
#include "network/api/api_group.h"

// Account creation, sign-in and sign-out; none of these carry a session token.
class BaseApi : public ApiGroup {
public:
    static BaseApi& instance();

    QCoro::Task<NetResponse> signUp(SignUpRequestEntity request);
    QCoro::Task<NetResponse> sendSignUpEmailCode(SendEmailCodeEntity request);
    // E-mail and password to a base token.
    QCoro::Task<NetResponse> signInV2(SignInRequestEntity request);
    // Base token to a session token.
    QCoro::Task<NetResponse> getTokenV2(GetTokenRequestEntity request);
    // Signs this device out with the session token, so that only the session itself can end it;
    // gives up after 5 seconds.
    QCoro::Task<NetResponse> logout(LogoutRequestEntity request);

    static constexpr int logoutTimeoutMs = 5000;

private:
    BaseApi() : ApiGroup(QStringLiteral("/base")) {}
};
