#pragma once

#include "model/account_records.h"
#include "network/api/api_group.h"

// Devices signed in to the account. Failures are left to the caller.
class DeviceApi : public ApiGroup {
public:
    static DeviceApi& instance();

    QCoro::Task<ApiResult<DeviceListResponseEntity>> getDeviceList();

private:
    DeviceApi() : ApiGroup(QStringLiteral("/device")) {}
};
