#pragma once

#include "model/server_config_records.h"
#include "network/api/api_group.h"

// The connection configuration of a country.
class PickUpPointApi : public ApiGroup {
public:
    static PickUpPointApi& instance();

    QString pickUpPointUrl() const { return url(QStringLiteral("/config")); }

    // The configuration; a failed request, or an answer without "data" (`networkDataIsNull`), is
    // toasted here. The envelope's "success" and "code" of a 2xx answer are not looked at.
    QCoro::Task<ToastedResult<PickUpPointConfigResponseData>> getPickUpPointConfigAsync(
        QString country);

private:
    PickUpPointApi() : ApiGroup(QStringLiteral("/pickUpPoint")) {}
};
