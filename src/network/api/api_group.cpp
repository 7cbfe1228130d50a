#include "network/api/api_group.h"

#include "account/user_utils.h"
#include "network/net_url.h"

ApiGroup::ApiGroup(const QString& groupPath) : prefix(NetUrl::baseUrl() + groupPath) {}

RequestOptions ApiGroup::withToken(const std::optional<QString>& token) {
    Headers headers;
    headers.set(QStringLiteral("x-token"), token.value_or(UserUtils::getToken()));
    return RequestOptions{headers};
}
