#include "account/login_callback_listener.h"

#include "account/sign_in_answer_page.h"
#include "base/logger_manager.h"
#include "platform/network_utils.h"

#include <qcoro/qcorosignal.h>
#include <QDesktopServices>
#include <QTcpSocket>
#include <QUrlQuery>
#include <memory>

namespace {

// A browser's request head is a few hundred bytes; more is not the sign-in coming back.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
// A browser that does not read its answer does not hold the socket for long.
constexpr int kAnswerGraceMs = 10 * 1000;

QByteArray httpResponse(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Lets the answer reach the browser, then lets the socket go, whatever happens to the attempt.
void finish(QTcpSocket* socket, const QByteArray& response) {
    socket->setParent(nullptr);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kAnswerGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(response);
    socket->disconnectFromHost();
}

// The path and query of a request target ("/auth/callback?..." or an absolute URL).
QByteArray originForm(const QByteArray& target) {
    if (target.startsWith('/')) {
        return target;
    }
    const QUrl url = QUrl::fromEncoded(target);
    QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty()) {
        path = "/";
    }
    return url.hasQuery() ? path + '?' + url.query(QUrl::FullyEncoded).toUtf8() : path;
}

}  // namespace

SignInCallback SignInCallback::fromTarget(const QByteArray& target) {
    const QUrl url = QUrl::fromEncoded(originForm(target));
    const QUrlQuery query(url);
    SignInCallback callback;
    callback.path = url.path();
    for (auto [name, value] : {std::pair{QStringLiteral("token"), &callback.token},
                               std::pair{QStringLiteral("type"), &callback.type}}) {
        if (query.hasQueryItem(name)) {
            *value = query.queryItemValue(name, QUrl::FullyDecoded);
        }
    }
    return callback;
}

LoginCallbackAttempt::LoginCallbackAttempt(QObject* parent) : QObject(parent) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &LoginCallbackAttempt::close);
    for (QTcpServer* server : {&ipv4_, &ipv6_}) {
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(*server); });
    }
}

bool LoginCallbackAttempt::listen(quint16 port, int timeoutMs) {
    // The loopback only: nothing outside this machine can reach the callback.
    if (!NetworkUtils::listenOnLoopback(ipv4_, ipv6_, port)) {
        // The address that refused says why.
        errorString_ = ipv4_.serverError() != QAbstractSocket::UnknownSocketError
                           ? ipv4_.errorString()
                           : ipv6_.errorString();
        return false;
    }
    timeout_.start(timeoutMs);
    return true;
}

void LoginCallbackAttempt::close() {
    if (closed_) {
        return;
    }
    closed_ = true;
    timeout_.stop();
    ipv4_.close();
    ipv6_.close();
    emit closed();
}

void LoginCallbackAttempt::accept(QTcpServer& server) {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        socket->setParent(this);
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
            head->append(socket->readAll());
            if (closed_) {
                return;
            }
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) {
                if (head->size() > kMaxRequestHead) {
                    finish(socket, httpResponse("431 Request Header Fields Too Large", {}));
                }
                return;
            }
            const QList<QByteArray> requestLine = head->left(head->indexOf("\r\n")).split(' ');
            if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/")) {
                // Not a request: the browser may still come.
                finish(socket, httpResponse("400 Bad Request", {}));
                return;
            }
            SignInCallback callback = SignInCallback::fromTarget(requestLine[1]);
            if (requestLine[0] != "GET" || !callback.isSignInCallback()) {
                // Not the sign-in coming back (a probe, the browser's icon): the wait goes on.
                finish(socket, httpResponse("404 Not Found", {}));
                return;
            }
            answer(socket, std::move(callback));
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoginCallbackAttempt::answer(QTcpSocket* socket, SignInCallback callback) {
    finish(socket, httpResponse("200 OK", callback.isComplete() ? SignInAnswerPage::success()
                                                                : SignInAnswerPage::blocked()));
    result_ = std::move(callback);
    close();
}

LoginCallbackListener::LoginCallbackListener(OpenBrowser openBrowser, QObject* parent)
    : QObject(parent), openBrowser_(std::move(openBrowser)) {
    if (!openBrowser_) {
        openBrowser_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
}

QCoro::Task<LoginCallbackListener::Result> LoginCallbackListener::authenticate(
    QString url, QString callbackUrlScheme) {
    const QUrl callback(callbackUrlScheme);
    const QString host = callback.host();
    if (callback.scheme() != QLatin1String("http") ||
        (host != QLatin1String("localhost") && host != QLatin1String("127.0.0.1")) ||
        callback.port() <= 0) {
        co_return Result{
            std::nullopt, QStringLiteral("INVALID_ARGUMENT"),
            QStringLiteral("Callback url scheme must start with http://localhost:{port}")};
    }
    if (current_) {
        current_->close();
    }
    // The attempt lives in this frame, so a newer wait can end it but never delete it under us.
    LoginCallbackAttempt attempt;
    if (!attempt.listen(quint16(callback.port()), timeoutMs_)) {
        co_return Result{std::nullopt, QStringLiteral("CANCELED"), attempt.errorString()};
    }
    current_ = &attempt;
    QPointer<LoginCallbackListener> self(this);
    if (!openBrowser_(QUrl::fromEncoded(url.toUtf8()))) {
        // Nothing can come back: the port is not held open for the full wait.
        loggerManager().writeOperationLog(QStringLiteral("the browser could not be opened"),
                                          LogLevel::warning);
        attempt.close();
    }
    if (!attempt.isClosed()) {
        co_await qCoro(&attempt, &LoginCallbackAttempt::closed);
    }
    if (!attempt.result()) {
        co_return Result{std::nullopt, QStringLiteral("CANCELED"),
                         QStringLiteral("User canceled login")};
    }
    if (self) {
        emit self->callbackReceived();
    }
    co_return Result{SignInCallback(*attempt.result()), {}, {}};
}
