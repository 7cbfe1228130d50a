/*
 * Keeps the user's chosen location as JSON text in local storage. Saving writes the location
 * object or the word null; reading gives back a location only for an object, and everything else
 * counts as smart.
 */
#include "base/json_text.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "engine/connect_utils.h"

std::optional<DropOffPointsResponseArray> ConnectUtils::getSelectedLocation() {
    const QString text = LocalStorage::getString(StorageKeys::selectedLocation);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const Json stored = parseJsonText(text.toStdString());
    // Null is what saving the smart choice writes, so it returns here without the warning below.
    if (stored.is_null()) {
        return std::nullopt;
    }
    if (!stored.is_object()) {
        loggerManager().writeOperationLog(
            QStringLiteral("selected location unreadable, smart used: ") + text, LogLevel::warning);
        return std::nullopt;
    }
    return DropOffPointsResponseArray::fromJson(stored);
}

bool ConnectUtils::saveSelectedLocation(const std::optional<DropOffPointsResponseArray>& location) {
    const QString text =
        location ? QString::fromStdString(location->toJson().dump()) : QStringLiteral("null");
    return LocalStorage::setString(StorageKeys::selectedLocation, text);
}
