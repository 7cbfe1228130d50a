/*
 * Fetches one country's connection configuration with a token-bearing GET and hands back its
 * "data" alone.
 */
#include "network/api/pick_up_point_api.h"

PickUpPointApi& PickUpPointApi::instance() {
    static PickUpPointApi api;
    return api;
}

QCoro::Task<ToastedResult<PickUpPointConfigResponseData>> PickUpPointApi::getPickUpPointConfigAsync(
    QString country) {
    auto request = recordOf<PickUpPointConfigResponseEntity>(
        NetClient::get(url(QStringLiteral("/config"), {{QStringLiteral("country"), country}}),
                       {.options = withToken()}));
    const ApiResult<PickUpPointConfigResponseEntity> answer = co_await request;
    // payloadOf comes first, so that an answer lacking "data" is already a failure when
    // toastFailure looks at it.
    co_return toastFailure(payloadOf(answer));
}
