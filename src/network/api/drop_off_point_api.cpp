/*
 * Fetches the encrypted location list, decrypts it with a key derived from the user's uuid and
 * joins its three parts into one list. `getDropOffPointList` awaits the request, `locationsOf`
 * turns the answer into locations or a failure, and `decodeLocations` reads the plain text.
 * Failures from any of these steps meet in the single `toastFailure` call.
 */
#include "network/api/drop_off_point_api.h"

#include "base/encrypt_utils.h"
#include "base/json_text.h"
#include "base/logger_manager.h"
#include "global/session.h"

DropOffPointApi& DropOffPointApi::instance() {
    static DropOffPointApi api;
    return api;
}

std::optional<std::vector<DropOffPointsResponseArray>> DropOffPointApi::decodeLocations(
    const QString& plaintext) {
    const Json decoded = parseJsonText(plaintext.toStdString());
    if (!decoded.is_object()) {
        return std::nullopt;
    }
    // Example: beginArray [A], array [B, 3] and endArray [C] give [A, B, C] with `skipped` at 1.
    // An object with none of the parts leaves this an empty array and does not take the
    // `std::nullopt` exit above.
    Json joined = Json::array();
    int skipped = 0;
    // The order of these names is the order of the final list.
    for (const char* part : {"beginArray", "array", "endArray"}) {
        const auto it = decoded.find(part);
        if (it == decoded.end() || !it->is_array()) {
            continue;
        }
        // One entry that is not a location must not cost the user every other location.
        for (const Json& entry : *it) {
            if (entry.is_object()) {
                joined.push_back(entry);
            } else {
                ++skipped;
            }
        }
    }
    if (skipped > 0) {
        loggerManager().writeOperationLog(
            QStringLiteral("location entries skipped, not locations: %1").arg(skipped),
            LogLevel::warning);
    }
    return JsonConvert::convertListNotNull<DropOffPointsResponseArray>(joined);
}

QCoro::Task<ToastedResult<std::vector<DropOffPointsResponseArray>>>
DropOffPointApi::getDropOffPointList() {
    const auto& user = Session::user().value();
    // Copied into a string before the `co_await`, so the reference into the session is not used
    // after the suspension, when the user may have changed.
    const QString platform = user ? user->queryPlatform.value_or(QString()) : QString();
    auto request = recordOf<EncryptionResponseEntity>(
        NetClient::get(url(QStringLiteral("/getV2"), {{QStringLiteral("platform"), platform}}),
                       {.options = withToken()}));
    const ApiResult<EncryptionResponseEntity> answer = co_await request;
    co_return toastFailure(locationsOf(answer));
}

ApiResult<std::vector<DropOffPointsResponseArray>> DropOffPointApi::locationsOf(
    const ApiResult<EncryptionResponseEntity>& answer) {
    if (!answer) {
        return answer.failure();
    }
    const QString ciphertext =
        answer->data ? answer->data->ciphertext.value_or(QString()) : QString();
    const auto& user = Session::user().value();
    const QString key =
        EncryptUtils::getAESSecret(user ? user->uuid : std::nullopt).value_or(QString());
    // A missing ciphertext or key does not end the method early; the check on the decoded text
    // below decides whether the answer was readable.
    auto locations = decodeLocations(EncryptUtils::aesDecryptWithKeyOffset(key, ciphertext));
    if (!locations) {
        loggerManager().writeOperationLog(QStringLiteral("location answer unreadable"),
                                          LogLevel::warning);
        return missingData();
    }
    // `*locations` is an lvalue, so without the move the whole list would be copied into the
    // result.
    return std::move(*locations);
}
