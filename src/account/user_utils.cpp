#include "account/user_utils.h"

Observable<std::optional<UserInfoResponseData>>& UserUtils::userModule() {
    static Observable<std::optional<UserInfoResponseData>> module;
    return module;
}

QString UserUtils::getToken() {
    const auto& user = userModule().value();
    return user && user->token ? *user->token : QString();
}

void UserUtils::refreshToken(const QString& newToken) {
    std::optional<UserInfoResponseData> user = userModule().value();
    if (!user) {
        return;
    }
    user->token = newToken;
    userModule().set(std::move(user));
}
