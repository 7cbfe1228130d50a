/*
 * Fetches the account's device list with the session token and hands the whole envelope to the
 * caller.
 */
#include "network/api/device_api.h"

DeviceApi& DeviceApi::instance() {
    static DeviceApi api;
    return api;
}

QCoro::Task<ApiResult<DeviceListResponseEntity>> DeviceApi::getDeviceList() {
    return recordOf<DeviceListResponseEntity>(
        NetClient::get(url(QStringLiteral("/list")), {.options = withToken()}));
}
