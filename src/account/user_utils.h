#pragma once

#include "base/observable.h"
#include "model/user_records.h"

#include <optional>

// The session: the signed-in user's record with its token. UI thread only.
class UserUtils {
  public:
    // The current user record; empty when nobody is signed in.
    static Observable<std::optional<UserInfoResponseData>>& userModule();

    // The session token, or the empty text when nobody is signed in or the record has none.
    static QString getToken();
    // The service sent a new session token: it replaces the one in memory at once. The user file
    // keeps the old one until the record is written next.
    static void refreshToken(const QString& newToken);
};
