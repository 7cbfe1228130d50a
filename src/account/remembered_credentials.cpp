/*
 * Keeps the last e-mail and password both in one function-local value and in the settings, so that
 * callers read memory and writeBack can store the pair again. remember and writeBack share store,
 * the one place where a password is protected before it is written; load goes the other way
 * through passwordOf.
 */
#include "account/remembered_credentials.h"

#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "platform/user_data_protection.h"

namespace {

struct Held {
    QString account;
    QString password;
};

Held& held() {
    static Held values;
    return values;
}

}  // namespace

QString RememberedCredentials::account() {
    return held().account;
}

QString RememberedCredentials::password() {
    return held().password;
}

QString RememberedCredentials::passwordOf(const QString& stored) {
    if (stored.isEmpty()) {
        return {};
    }
    // The protected form is recognised first; whatever else is stored is taken as AES text.
    if (UserDataProtection::isProtectedText(stored)) {
        return UserDataProtection::unprotectText(stored).value_or(QString());
    }
    return EncryptUtils::aesDecrypt(stored);
}

void RememberedCredentials::load() {
    held().account = LocalStorage::getString(StorageKeys::account);
    held().password = passwordOf(LocalStorage::getString(StorageKeys::password));
}

bool RememberedCredentials::remember(const QString& email, const QString& password) {
    held() = {email, password};
    return store(email, password);
}

bool RememberedCredentials::writeBack() {
    return store(held().account, held().password);
}

void RememberedCredentials::clear() {
    held() = {};
    LocalStorage::setString(StorageKeys::account, QString());
    LocalStorage::setString(StorageKeys::password, QString());
}

bool RememberedCredentials::store(const QString& email, const QString& password) {
    const bool accountStored = LocalStorage::setString(StorageKeys::account, email);
    // An empty password needs no protection, so the result then depends on the account alone.
    if (password.isEmpty()) {
        LocalStorage::setString(StorageKeys::password, QString());
        return accountStored;
    }
    const std::optional<QString> protectedPassword = UserDataProtection::protectText(password);
    // When protection fails, the empty text overwrites any password stored before.
    LocalStorage::setString(StorageKeys::password, protectedPassword.value_or(QString()));
    return accountStored && protectedPassword.has_value();
}
