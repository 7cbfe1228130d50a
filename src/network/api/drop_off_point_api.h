#pragma once

#include "model/location_records.h"
#include "network/api/api_group.h"

// The locations; their answer is encrypted with the user's key.
class DropOffPointApi : public ApiGroup {
public:
    static DropOffPointApi& instance();

    QString dropOffPointUrl() const { return url(QStringLiteral("/getV2")); }

    // Every location in the service's order; empty (after a toast) when the request fails or
    // its answer cannot be read.
    QCoro::Task<std::vector<DropOffPointsResponseArray>> getDropOffPointList();

    // The locations in a decrypted answer: "beginArray", "array" and "endArray" joined.
    static std::optional<std::vector<DropOffPointsResponseArray>> decodeLocations(
        const QString& plaintext);

private:
    DropOffPointApi() : ApiGroup(QStringLiteral("/dropOffPoint")) {}
};
