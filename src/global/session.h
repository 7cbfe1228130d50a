#pragma once

#include "base/observable.h"
#include "model/user_records.h"

#include <optional>

// The session in memory: the signed-in user's record with its token. It lies below the request
// pipeline, which reads the token and takes a renewed one; `UserUtils` (account/) restores it
// from the user file, writes it back and clears it. UI thread only.
class Session {
public:
    // The current user record; empty when nobody is signed in.
    static Observable<std::optional<UserInfoResponseData>>& user();

    // The session token, or the empty text when nobody is signed in or the record has none.
    static QString token();
    // The service sent a new session token: it replaces the one in memory at once. The user file
    // keeps the old one until the record is written next.
    static void refreshToken(const QString& newToken);
};
