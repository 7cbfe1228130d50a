#include "network/api/ip_info_api.h"

#include "base/local_storage.h"
#include "config/app_config.h"
#include "i18n/messages.h"
#include "network/net_client.h"

IpInfoAPi& IpInfoAPi::instance() {
    static IpInfoAPi api;
    return api;
}

IpInfoAPi::IpInfoAPi()
    : url(AppConfig::instance().environment.apiHost + QStringLiteral("/getIpInfo")) {}

QCoro::Task<ToastedResult<IpInfoResponseEntity>> IpInfoAPi::getIpInfoAsync(bool needGetIpInfo) {
    auto request = NetClient::get(url, {.needGetIpInfo = needGetIpInfo});
    const NetResponse response = co_await request;
    // An answer that is not a record counts as a failure: it must not replace the stored one.
    if (response.isSuccess() && response.data && response.data->is_object()) {
        IpInfoResponseEntity record = IpInfoResponseEntity::fromJson(*response.data);
        // A record without a source is kept with an empty one, so that it can be stored and
        // read back like any other.
        if (!record.xSource.isSet()) {
            record.xSource = QString();
        }
        LocalStorage::setObj(StorageKeys::ipInfo, record);
        co_return record;
    }
    if (auto stored = LocalStorage::getObj(StorageKeys::ipInfo, &IpInfoResponseEntity::fromJson)) {
        co_return std::move(*stored);
    }
    ApiResult<IpInfoResponseEntity> missing =
        ApiFailure{std::nullopt, translate("networkDataIsNull"), std::nullopt};
    co_return toastFailure(std::move(missing));
}
