#pragma once

#include "model/location_records.h"
#include "network/api/api_group.h"

// The locations; their answer is encrypted with the user's key.
class DropOffPointApi : public ApiGroup {
public:
    static DropOffPointApi& instance();

    QString dropOffPointUrl() const { return url(QStringLiteral("/getV2")); }

    // Every location in the service's order. A failed request, or an answer that cannot be read
    // (`networkDataIsNull`), is toasted here; callers then show an empty list.
    QCoro::Task<ToastedResult<std::vector<DropOffPointsResponseArray>>> getDropOffPointList();

    // The locations in a decrypted answer: "beginArray", "array" and "endArray" joined.
    static std::optional<std::vector<DropOffPointsResponseArray>> decodeLocations(
        const QString& plaintext);

private:
    static ApiResult<std::vector<DropOffPointsResponseArray>> locationsOf(
        const ApiResult<EncryptionResponseEntity>& answer);

    DropOffPointApi() : ApiGroup(QStringLiteral("/dropOffPoint")) {}
};
