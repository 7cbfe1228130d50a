#pragma once

#include "account/login_callback_listener.h"

#include <qcoro/qcorotask.h>
#include <optional>

// What a sign-in starts from: a base token and how it was obtained (the browser), or an e-mail
// and a password (the e-mail sign-in screen, which passes the password encrypted).
struct SignInArgs {
    std::optional<QString> baseToken = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> password = std::nullopt;
};

// The sign-in: the web sign-in through the system browser and the local callback listener, and
// the establishment of a session from a base token. UI thread only.
class LoginUtils {
public:
    // The entry of every sign-in action of the application.
    static QCoro::Task<void> toLoginH5();
    // "http://localhost:" + a free local port; empty when no port is free.
    static QCoro::Task<QString> getCallbackUrlScheme();
    // The sign-in page with the encrypted sign-in code for `callbackUrlScheme`.
    static QString getUrl(const QString& callbackUrlScheme);
    // The address the page calls back: the callback scheme followed by "/".
    static QString getScheme(const QString& callbackUrlScheme);
    // Signs in with what the browser brought back; true when a session was established. Only the
    // sign-in's own callback counts; one without token or type opens the e-mail sign-in instead.
    static QCoro::Task<bool> handleResult(SignInCallback callback);
    // Establishes the session; true on success. Every failed request shows its message in a
    // toast and stores nothing.
    static QCoro::Task<bool> signIn(SignInArgs args);
    // The steps after a session was established.
    static void signInSuccess();

    static LoginCallbackListener& listener();
};
