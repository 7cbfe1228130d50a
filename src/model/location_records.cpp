/*
 * Builds a text key from a location's node code, country and city and compares two locations by
 * it, so other fields do not count.
 */
#include "model/location_records.h"

namespace {
QString keyPart(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("null");
}
}  // namespace

QString DropOffPointsResponseArray::identityKey() const {
    return keyPart(ZNodeCode) + QLatin1Char('_') + keyPart(country) + QLatin1Char('_') +
           keyPart(city);
}

bool DropOffPointsResponseArray::isSame(
    const std::optional<DropOffPointsResponseArray>& other) const {
    return other && identityKey() == other->identityKey();
}
