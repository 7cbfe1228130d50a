#pragma once

#include "global/session.h"

#include <optional>

// The session kept on disk: the start-up restore, the user file and the sign-out's clean-up.
// The record in memory is `Session`'s (global/); the three accessors below are its names here.
class UserUtils {
public:
    static Observable<std::optional<UserInfoResponseData>>& userModule() { return Session::user(); }
    static QString getToken() { return Session::token(); }
    static void refreshToken(const QString& newToken) { Session::refreshToken(newToken); }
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
