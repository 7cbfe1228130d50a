/*
 * Keeps one client process per runtime folder and passes the arguments of later starts to it.
 * acquire() takes the lock file first and only then opens the local socket, so the lock decides
 * who owns the socket name. handOver() is the other end: it sends one line of JSON and waits for
 * the answer "ok". In the first process serve() reads that line from the event loop, answers it
 * and emits activated().
 */
#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// A hand-over is a short list of arguments; anything longer is not one of ours.
constexpr qint64 kMaxMessageSize = 64 * 1024;

QString userRuntimeDir() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

}  // namespace

SingleInstance::SingleInstance(const QString& runtimeDir, QObject* parent) : QObject(parent) {
    const QDir dir(runtimeDir.isEmpty() ? userRuntimeDir() : runtimeDir);
    lockPath_ = dir.filePath(QStringLiteral("nuvro.lock"));
#ifdef Q_OS_WIN
    // Named pipes live in one name space for the machine: the user's name keeps them apart.
    serverName_ = QStringLiteral("nuvro-") + qEnvironmentVariable("USERNAME");
#else
    serverName_ = dir.filePath(QStringLiteral("nuvro.socket"));
#endif
    // Only this user may hand arguments to this user's client.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // One signal may stand for several waiting connections, so the loop drains the queue.
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            serve(socket);
        }
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    // The lock lasts as long as this object: QLockFile releases it when it is destroyed.
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // A lock left by a client that died is taken over (QLockFile checks its process).
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // A client that died can leave its socket file behind, and listen() would then fail. This must
    // come after the lock, or a later start would remove the socket of a running client.
    QLocalServer::removeServer(serverName_);
    return server_.listen(serverName_);
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > kMaxMessageSize) {
            socket->abort();
            return;
        }
        // readyRead can fire for a part of the message; the bytes stay buffered until the line is
        // complete.
        if (!socket->canReadLine()) {
            return;
        }
        const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
        QStringList arguments;
        // A line that is not a JSON array gives no arguments, yet is still answered and reported
        // with an empty list.
        for (const QJsonValue& value : message.array()) {
            arguments.append(value.toString());
        }
        socket->write("ok\n");
        // Closes only after the pending answer has been written.
        socket->disconnectFromServer();
        emit activated(arguments);
    });
}

bool SingleInstance::handOver(const QStringList& arguments, int timeoutMs) {
    // Compact JSON escapes line breaks inside strings, so the added one is the only one and marks
    // the end.
    const QByteArray message =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Each round uses a fresh socket, since the first client may not be listening yet.
        QLocalSocket socket;
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(message);
            while (!socket.canReadLine() &&
                   socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            }
            if (socket.canReadLine() && socket.readLine() == "ok\n") {
                return true;
            }
        }
        QThread::msleep(100);
    }
    return false;
}

QStringList SingleInstance::schemeUrls(const QStringList& arguments, const QString& scheme) {
    QStringList urls;
    for (const QString& argument : arguments) {
        // The colon belongs to the match: for the scheme "abc", "ABC:x" is kept and "abcd:x" is
        // not.
        if (argument.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive)) {
            urls.append(argument);
        }
    }
    return urls;
}
