/*
 * Builds what the API groups put around a request: its address, the session header and the failure
 * for an answer without a payload.
 */
#include "network/api/api_group.h"

#include "global/session.h"
#include "i18n/messages.h"
#include "network/net_url.h"

#include <QUrl>
#include <QUrlQuery>

// The prefix is const and is put together once, so a group that already exists does not follow a
// later change of the base URL.
ApiGroup::ApiGroup(const QString& groupPath) : prefix(NetUrl::baseUrl() + groupPath) {}

QString ApiGroup::url(const QString& path, const QueryParameters& query) const {
    QUrlQuery encoded;
    for (const auto& [name, value] : query) {
        // Encoding first protects characters that have a meaning in a query: "a b&c" becomes
        // "a%20b%26c", and '+' becomes "%2B", which `QUrlQuery` would otherwise leave as it is.
        // Names are added unencoded.
        encoded.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return url(path) + QLatin1Char('?') + encoded.toString(QUrl::FullyEncoded);
}

RequestOptions ApiGroup::withToken(const std::optional<QString>& token) {
    Headers headers;
    // Only an unset token falls back to the session; an empty string that was passed in is sent as
    // given.
    headers.set(QStringLiteral("x-token"), token.value_or(Session::token()));
    return RequestOptions{headers};
}

ApiFailure ApiGroup::missingData() {
    return ApiFailure{std::nullopt, translate("networkDataIsNull"), std::nullopt};
}
