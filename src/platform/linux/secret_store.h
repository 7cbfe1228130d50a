#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

// Where the user's key is kept when the desktop runs a secret service.
class SecretStore {
public:
    // unavailable: no secret service runs at all; failed: one runs but did not answer this
    // time (unlock cancelled, bus time-out), so whatever it keeps must stay as it is.
    enum class Status { found, notFound, unavailable, failed };
    struct Secret {
        Status status = Status::unavailable;
        QByteArray value;
        // Why the store is unavailable or failed.
        QString error;
    };

    virtual ~SecretStore() = default;
    virtual QCoro::Task<Secret> read() = 0;
    // True when the secret was stored.
    virtual QCoro::Task<bool> write(const QByteArray& value) = 0;
};

// The desktop's secret service (Secret Service API, or KWallet) through QtKeychain.
class KeychainSecretStore : public SecretStore {
public:
    KeychainSecretStore(QString service, QString key)
        : service_(std::move(service)), key_(std::move(key)) {}

    QCoro::Task<Secret> read() override;
    QCoro::Task<bool> write(const QByteArray& value) override;

private:
    QString service_;
    QString key_;
};
