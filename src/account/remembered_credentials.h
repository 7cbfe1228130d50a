#pragma once

#include <QString>

// The e-mail and password that the e-mail sign-in remembers. The e-mail is kept plain under
// "account_key"; the password only in its protected form under "password_key". Both are also held
// in memory, read at start-up or stored by the last e-mail sign-in, so that the sign-out can write
// them back. UI thread only.
class RememberedCredentials {
public:
    static QString account();
    static QString password();

    // Reads both settings into memory.
    static void load();
    // A successful e-mail sign-in: both are stored and held. When the password cannot be
    // protected it is not stored at all (never plain); the result is then false.
    static bool remember(const QString& email, const QString& password);
    // Writes the values held in memory back to the settings.
    static bool writeBack();
    // Empties both settings and forgets the values.
    static void clear();

    // The password of a stored "password_key" value: the protected form, or the form an earlier
    // version wrote (AES text). Empty when it does not open.
    static QString passwordOf(const QString& stored);

private:
    static bool store(const QString& email, const QString& password);
};
