#pragma once

#include "model/account_records.h"
#include "network/api/api_group.h"

// Requests made without a session: signing other devices out (the token is in the body) and
// the password reset. Every failure is left to the caller.
class ClientUserApi : public ApiGroup {
public:
    static ClientUserApi& instance();

    QCoro::Task<ApiResult<BaseResponseEntity>> removeDevice(RemoveDeviceRequestEntity request);
    QCoro::Task<ApiResult<BaseResponseEntity>> sendForgetPasswordCode(SendEmailCodeEntity request);
    QCoro::Task<ApiResult<BaseResponseEntity>> forgetPassword(ForgetPasswordRequestEntity request);

private:
    ClientUserApi() : ApiGroup(QStringLiteral("/base/clientUser")) {}
};
