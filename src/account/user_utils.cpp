/*
 * Restores, saves and clears the session kept in the user file, with the shared user record as the
 * source of what is written. checkUserLogin fills the record from disk, updateUserInfoFile writes
 * it back in protected form, and clearUserCache runs that same write without a record to blank the
 * file.
 */
#include "account/user_utils.h"

#include "account/remembered_credentials.h"
#include "base/file_utils.h"
#include "base/json_text.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/user_data_protection.h"

#include <QFile>

bool UserUtils::hasPassword() {
    const auto& user = userModule().value();
    return user && user->pwdIsNull && !*user->pwdIsNull;
}

bool UserUtils::checkUserLogin() {
    if (userModule().value()) {
        return true;
    }
    QFile file(PathConstant::userInfoFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray stored = file.readAll();
    file.close();
    // The empty text is what updateUserInfoFile writes without a record, so it means that no
    // session was saved.
    if (stored.trimmed().isEmpty()) {
        return false;
    }
    const bool isProtected = UserDataProtection::isProtected(stored);
    // A file in plain JSON was written by an earlier version.
    const std::optional<QByteArray> json =
        isProtected ? UserDataProtection::unprotect(stored) : std::optional<QByteArray>(stored);
    if (!json) {
        loggerManager().writeOperationLog(QStringLiteral("the saved sign-in cannot be opened"),
                                          LogLevel::warning);
        return false;
    }
    const auto decoded = parseJsonText(json->toStdString());
    if (!decoded.is_object()) {
        return false;
    }
    UserInfoResponseData user = UserInfoResponseData::fromJson(decoded);
    if (!user.token || user.token->isEmpty()) {
        return false;
    }
    // The record is set before the file is rewritten, because updateUserInfoFile takes its content
    // from there. A failed rewrite does not undo the restore.
    userModule().set(std::move(user));
    RememberedCredentials::load();
    if (!isProtected) {
        // The session token does not stay on disk in the clear until the next sign-in.
        updateUserInfoFile();
    }
    return true;
}

bool UserUtils::updateUserInfoFile() {
    const auto& user = userModule().value();
    // Stays empty without a record, and the write below then replaces the earlier session with
    // nothing.
    QByteArray content;
    if (user) {
        const std::optional<QByteArray> sealed =
            UserDataProtection::protect(QByteArray::fromStdString(user->toJson().dump()));
        if (!sealed) {
            loggerManager().writeOperationLog(
                QStringLiteral("the user file is not written: the data protection is not ready"),
                LogLevel::error);
            return false;
        }
        content = *sealed;
    }
    return FileUtils::writePrivateFile(content, PathConstant::userInfoFilePath());
}

void UserUtils::clearUserCache() {
    // Must come before updateUserInfoFile, which would otherwise write the old record again.
    userModule().set(std::nullopt);
    updateUserInfoFile();
    LocalStorage::remove(StorageKeys::selectedLocation);
    GlobalState::instance().selectedLocation.set(std::nullopt);
    FileUtils::writeFile(QString(), PathConstant::configFilePath());
}
