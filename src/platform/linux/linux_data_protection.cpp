#include "platform/linux/linux_data_protection.h"

#include "base/aes_gcm.h"
#include "base/logger_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

LinuxDataProtection::LinuxDataProtection(std::unique_ptr<SecretStore> secrets, QString keyFilePath)
    : secrets_(std::move(secrets)), keyFilePath_(std::move(keyFilePath)) {}

QString LinuxDataProtection::defaultKeyFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/nuvro/user-data.key");
}

QCoro::Task<bool> LinuxDataProtection::prepare() {
    // A key file means the key was made where no secret service ran; it stays authoritative.
    const KeyFile keyFile = readKeyFile();
    if (keyFile.state == KeyFile::State::usable) {
        key_ = keyFile.key;
        co_return true;
    }
    if (keyFile.state == KeyFile::State::unreadable) {
        // Replacing it would lock the user out of what it sealed for good.
        loggerManager().writeOperationLog(
            QStringLiteral("the user data key file cannot be read, the user data stays sealed"),
            LogLevel::error);
        co_return false;
    }
    const SecretStore::Secret secret = co_await secrets_->read();
    if (secret.status == SecretStore::Status::found && secret.value.size() == AesGcm::kKeySize) {
        key_ = secret.value;
        co_return true;
    }
    if (secret.status == SecretStore::Status::failed) {
        // The service runs but did not answer (unlock cancelled, time-out): its key may well
        // exist, so nothing is written this run.
        loggerManager().writeOperationLog(QStringLiteral("the secret service did not answer (") +
                                              secret.error +
                                              QStringLiteral("), the user data stays sealed"),
                                          LogLevel::error);
        co_return false;
    }
    if (secret.status == SecretStore::Status::unavailable) {
        co_return useKeyFile(secret.error);
    }
    // Missing, or not a key of ours: a new one replaces it.
    const QByteArray key = AesGcm::randomBytes(AesGcm::kKeySize);
    if (key.isEmpty()) {
        co_return false;
    }
    if (co_await secrets_->write(key)) {
        key_ = key;
        co_return true;
    }
    co_return useKeyFile(QStringLiteral("it refused the key"));
}

bool LinuxDataProtection::useKeyFile(const QString& reason) {
    loggerManager().writeOperationLog(QStringLiteral("no secret service (") + reason +
                                      QStringLiteral("), the user data key is kept in ") +
                                      keyFilePath_);
    const QByteArray key = AesGcm::randomBytes(AesGcm::kKeySize);
    if (key.isEmpty() || !createKeyFile(key)) {
        loggerManager().writeOperationLog(QStringLiteral("the user data key file cannot be made"),
                                          LogLevel::error);
        return false;
    }
    key_ = key;
    return true;
}

LinuxDataProtection::KeyFile LinuxDataProtection::readKeyFile() {
    QFile file(keyFilePath_);
    if (!file.exists()) {
        return {};
    }
    // Whoever loosened the rights, the key is the user's alone again.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (file.permissions() & others) {
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {KeyFile::State::unreadable, {}};
    }
    const QByteArray key = file.read(AesGcm::kKeySize + 1);
    file.close();
    if (key.size() == AesGcm::kKeySize) {
        return {KeyFile::State::usable, key};
    }
    // Not a key of ours: kept aside rather than deleted, and a new key takes its place.
    const QString aside = keyFilePath_ + QStringLiteral(".damaged");
    QFile::remove(aside);
    if (!file.rename(aside)) {
        return {KeyFile::State::unreadable, {}};
    }
    loggerManager().writeOperationLog(
        QStringLiteral("the user data key file is damaged, kept as ") + aside, LogLevel::warning);
    return {};
}

bool LinuxDataProtection::createKeyFile(const QByteArray& key) {
    const QFileInfo info(keyFilePath_);
    if (!QDir().mkpath(info.absolutePath())) {
        return false;
    }
    QFile::setPermissions(info.absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Created with the owner's rights only, so the key is never readable by others.
    const QByteArray path = QFile::encodeName(keyFilePath_);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, key.constData(), key.size()) == key.size();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        QFile::remove(keyFilePath_);
        return false;
    }
    return true;
}

std::optional<QByteArray> LinuxDataProtection::protect(const QByteArray& plain) {
    return AesGcm::seal(key_, plain);
}

std::optional<QByteArray> LinuxDataProtection::unprotect(const QByteArray& sealed) {
    return AesGcm::open(key_, sealed);
}
