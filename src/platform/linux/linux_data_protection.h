#pragma once

#include "platform/data_protection.h"
#include "platform/linux/secret_store.h"

#include <QString>

// The per-user data protection of the Linux front: AES-256-GCM under a random key of the user.
// The key lives in the desktop's secret service; where none runs, in a key file that only the
// user can read (0600), which then stays the key's home so the data remains readable.
class LinuxDataProtection : public DataProtection {
public:
    LinuxDataProtection(std::unique_ptr<SecretStore> secrets, QString keyFilePath);

    QCoro::Task<bool> prepare() override;
    std::optional<QByteArray> protect(const QByteArray& plain) override;
    std::optional<QByteArray> unprotect(const QByteArray& sealed) override;

    // Where the key file of this user lies.
    static QString defaultKeyFilePath();

private:
    struct KeyFile {
        // absent also stands for a damaged file that was moved aside.
        enum class State { absent, usable, unreadable };
        State state = State::absent;
        QByteArray key;
    };
    KeyFile readKeyFile();
    bool createKeyFile(const QByteArray& key);
    bool useKeyFile(const QString& reason);

    std::unique_ptr<SecretStore> secrets_;
    QString keyFilePath_;
    QByteArray key_;
};
