#include "network/api/pick_up_point_api.h"

#include "network/api/payload.h"

PickUpPointApi& PickUpPointApi::instance() {
    static PickUpPointApi api;
    return api;
}

QCoro::Task<std::optional<PickUpPointConfigResponseData>> PickUpPointApi::getPickUpPointConfigAsync(
    QString country) {
    // The country code is appended as it is.
    auto request = NetClient::get(pickUpPointUrl() + QStringLiteral("?country=") + country,
                                  {.options = withToken()});
    const NetResponse response = co_await request;
    co_return payloadOrToast<PickUpPointConfigResponseEntity>(response);
}
