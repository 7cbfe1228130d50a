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
    // True only when the record says that the account has a password (`pwdIsNull` false).
    static bool hasPassword();
    // The start-up restore: true when a record is in memory or the user file holds one with a
    // token; it then becomes the current record and the remembered credentials are read. No
    // request is made.
    static bool checkUserLogin();
    // Writes the current record, or the empty text when there is none, to the user file. The
    // record is written only protected; without the protection nothing is written (false).
    static bool updateUserInfoFile();
    // Forgets the session: the record (the connection engine drops its cached configuration and
    // rules when it goes), the user file, the chosen location and the core's configuration file.
    static void clearUserCache();
};
