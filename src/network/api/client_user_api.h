#pragma once

#include "model/account_records.h"
#include "network/api/api_group.h"

// Requests made without a session: signing other devices out (the token is in the body) and
// the password reset.
class ClientUserApi : public ApiGroup {
public:
    static ClientUserApi& instance();

    QCoro::Task<NetResponse> removeDevice(RemoveDeviceRequestEntity request);
    QCoro::Task<NetResponse> sendForgetPasswordCode(SendEmailCodeEntity request);
    QCoro::Task<NetResponse> forgetPassword(ForgetPasswordRequestEntity request);

private:
    ClientUserApi() : ApiGroup(QStringLiteral("/base/clientUser")) {}
};
