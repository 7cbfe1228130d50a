#pragma once

#include "platform/data_protection.h"

#include <QString>

// The user's secrets on disk (the session file, the remembered password) go through here. Protected
// data begins with a header of its own, so data that an earlier version stored unprotected is told
// apart and can still be read. Until init has succeeded nothing can be protected, and callers must
// then not write their secret at all. UI thread only.
class UserDataProtection {
public:
    // Prepares the platform's protection once per run.
    static QCoro::Task<bool> init();
    // Uses `protection`, already prepared (tests use it); nullptr forgets the current one.
    static void install(std::unique_ptr<DataProtection> protection);
    static bool isReady();

    // Whether `data` was written by protect.
    static bool isProtected(const QByteArray& data);
    static std::optional<QByteArray> protect(const QByteArray& plain);
    // Empty when `data` is not protected, or does not open for this user.
    static std::optional<QByteArray> unprotect(const QByteArray& data);

    // The same for values of the settings store: protected text is Base64 behind a prefix.
    static bool isProtectedText(const QString& text);
    static std::optional<QString> protectText(const QString& plain);
    static std::optional<QString> unprotectText(const QString& text);

private:
    static std::unique_ptr<DataProtection>& holder();
};
