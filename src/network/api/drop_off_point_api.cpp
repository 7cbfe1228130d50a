#include "network/api/drop_off_point_api.h"

#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/logger_manager.h"
#include "global/view_hooks.h"
#include "i18n/messages.h"

DropOffPointApi& DropOffPointApi::instance() {
    static DropOffPointApi api;
    return api;
}

std::optional<std::vector<DropOffPointsResponseArray>> DropOffPointApi::decodeLocations(
    const QString& plaintext) {
    const Json decoded = Json::parse(plaintext.toStdString(), nullptr, false);
    if (!decoded.is_object()) {
        return std::nullopt;
    }
    Json joined = Json::array();
    int skipped = 0;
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

QCoro::Task<std::vector<DropOffPointsResponseArray>> DropOffPointApi::getDropOffPointList() {
    const auto& user = UserUtils::userModule().value();
    const QString platform = user ? user->queryPlatform.value_or(QString()) : QString();
    auto request = NetClient::get(dropOffPointUrl() + QStringLiteral("?platform=") + platform,
                                  {.options = withToken()});
    const NetResponse response = co_await request;
    if (!response.isSuccess()) {
        ViewHooks::instance().toast(response.msg.value_or(QString()));
        co_return std::vector<DropOffPointsResponseArray>();
    }
    const auto envelope = EncryptionResponseEntity::fromJson(response.data.value_or(Json()));
    const QString ciphertext =
        envelope.data ? envelope.data->ciphertext.value_or(QString()) : QString();
    const auto uuid = user ? user->uuid : std::nullopt;
    const QString key = EncryptUtils::getAESSecret(uuid).value_or(QString());
    auto locations = decodeLocations(EncryptUtils::aesDecryptWithKeyOffset(key, ciphertext));
    if (!locations) {
        loggerManager().writeOperationLog(QStringLiteral("location answer unreadable"),
                                          LogLevel::warning);
        ViewHooks::instance().toast(translate(QStringLiteral("networkDataIsNull")));
        co_return std::vector<DropOffPointsResponseArray>();
    }
    co_return std::move(*locations);
}
