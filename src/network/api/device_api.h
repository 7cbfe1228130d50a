#pragma once

#include "network/api/api_group.h"

// Devices signed in to the account.
class DeviceApi : public ApiGroup {
public:
    static DeviceApi& instance();

    QCoro::Task<NetResponse> getDeviceList();

private:
    DeviceApi() : ApiGroup(QStringLiteral("/device")) {}
};
