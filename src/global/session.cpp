/*
 * Holds the one user record of the process and renews its token by replacing the record.
 */
#include "global/session.h"

Observable<std::optional<UserInfoResponseData>>& Session::user() {
    static Observable<std::optional<UserInfoResponseData>> user;
    return user;
}

QString Session::token() {
    const auto& record = user().value();
    return record && record->token ? *record->token : QString();
}

void Session::refreshToken(const QString& newToken) {
    // A copy is changed and then set, so the new token goes through the observable instead of past
    // it.
    std::optional<UserInfoResponseData> record = user().value();
    if (!record) {
        return;
    }
    record->token = newToken;
    user().set(std::move(record));
}
