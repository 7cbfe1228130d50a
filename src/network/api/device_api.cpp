#include "network/api/device_api.h"

DeviceApi& DeviceApi::instance() {
    static DeviceApi api;
    return api;
}

QCoro::Task<NetResponse> DeviceApi::getDeviceList() {
    return NetClient::get(url(QStringLiteral("/list")), {.options = withToken()});
}
