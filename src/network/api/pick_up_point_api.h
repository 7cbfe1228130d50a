#pragma once

#include "model/server_config_records.h"
#include "network/api/api_group.h"

// The connection configuration of a country.
class PickUpPointApi : public ApiGroup {
public:
    static PickUpPointApi& instance();

    QString pickUpPointUrl() const { return url(QStringLiteral("/config")); }

    // The configuration, or nothing after a toast (the request failed or its answer has no
    // "data").
    QCoro::Task<std::optional<PickUpPointConfigResponseData>> getPickUpPointConfigAsync(
        QString country);

private:
    PickUpPointApi() : ApiGroup(QStringLiteral("/pickUpPoint")) {}
};
