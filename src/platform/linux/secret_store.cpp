#include "platform/linux/secret_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QTimer>

namespace {

// Starts the job once the caller waits for it, so that its end cannot be missed.
QCoro::Task<void> run(QKeychain::Job& job) {
    job.setAutoDelete(false);
    QTimer::singleShot(0, &job, [&job] { job.start(); });
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// The keychain library reports a missing session bus or secret service with the same generic
// error as a failure of a running one; only the bus tells the two apart.
bool secretServiceReachable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    const QStringList services = {QStringLiteral("org.freedesktop.secrets"),
                                  QStringLiteral("org.kde.kwalletd6"),
                                  QStringLiteral("org.kde.kwalletd5")};
    const QDBusReply<QStringList> registered = bus.interface()->registeredServiceNames();
    const QDBusReply<QStringList> activatable =
        bus.interface()->call(QStringLiteral("ListActivatableNames"));
    for (const QString& service : services) {
        if ((registered.isValid() && registered.value().contains(service)) ||
            (activatable.isValid() && activatable.value().contains(service))) {
            return true;
        }
    }
    return false;
}

}  // namespace

QCoro::Task<SecretStore::Secret> KeychainSecretStore::read() {
    QKeychain::ReadPasswordJob job(service_);
    job.setKey(key_);
    co_await run(job);
    switch (job.error()) {
        case QKeychain::NoError:
            co_return Secret{Status::found, job.binaryData(), {}};
        case QKeychain::EntryNotFound:
            co_return Secret{Status::notFound, {}, {}};
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            co_return Secret{Status::unavailable, {}, job.errorString()};
        default:
            co_return Secret{secretServiceReachable() ? Status::failed : Status::unavailable,
                             {},
                             job.errorString()};
    }
}

QCoro::Task<bool> KeychainSecretStore::write(const QByteArray& value) {
    QKeychain::WritePasswordJob job(service_);
    job.setKey(key_);
    job.setBinaryData(value);
    co_await run(job);
    co_return job.error() == QKeychain::NoError;
}
