/*
 * Accepts loopback connections, gathers bytes until a request is complete, records it and plays
 * back the answer scripted for its path. The constructor gives each socket to serve, which parses
 * and hands the finished request to answer, which replies from a timer. All of this runs on the
 * event loop, so a test must keep events going while it waits. The script is looked up once the
 * request is complete, so it has to be set before then.
 */
#include "support/local_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

LocalHttpServer::Answer LocalHttpServer::Answer::json(int status, const QByteArray& body) {
    Answer answer;
    answer.status = status;
    answer.headers = {{"Content-Type", "application/json"}};
    answer.body = body;
    return answer;
}

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free port, which port() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            serve(socket);
        }
    });
}

QString LocalHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

QList<LocalHttpServer::Request> LocalHttpServer::requestsTo(const QString& path) const {
    QList<Request> matching;
    for (const Request& request : requests) {
        if (request.path == path) {
            matching << request;
        }
    }
    return matching;
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // Shared with the handler because serve returns before the data arrives; each connection has
    // its own.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        // A request may come in pieces, so every readyRead parses again from the start until head
        // and body are there.
        if (headerEnd < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        Request request;
        // Trimming removes the \r left by the split, and value() gives an empty text for a missing
        // part.
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        const QUrl target(QString::fromLatin1(start.value(1)));
        request.path = target.path();
        request.query = QUrlQuery(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
            }
        }
        // A missing length counts as 0. With headerEnd 60 and length 10, the request is complete
        // at 74 bytes, 4 being the blank-line marker.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < headerEnd + 4 + length) {
            return;  // the body is still coming
        }
        request.body = buffer->mid(headerEnd + 4, length);
        buffer->clear();
        requests << request;
        answer(socket, request);
    });
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request) {
    const Answer answer = answers_.value(request.path, Answer::json(404, "{}"));
    // The timer fires after this method has returned, even with no delay, so the socket is held by
    // a pointer that turns null on deletion.
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(answer.delayMs, this, [target, answer] {
        if (!target || answer.mode == Answer::Mode::silent) {
            return;
        }
        if (answer.mode == Answer::Mode::hangUp) {
            target->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
        for (const auto& [name, value] : answer.headers) {
            head += name + ": " + value + "\r\n";
        }
        // The length is that of the full body in truncated mode too, which is how the client
        // notices the missing half.
        head += "Content-Length: " + QByteArray::number(answer.body.size()) +
                "\r\nConnection: close\r\n\r\n";
        if (answer.mode == Answer::Mode::trickle) {
            target->write(head);
            auto* drip = new QTimer(target);
            auto sent = std::make_shared<qsizetype>(0);
            // A body of three bytes leaves at about 50, 100 and 150 ms, and the connection closes
            // after the last.
            QObject::connect(drip, &QTimer::timeout, target, [target, answer, drip, sent] {
                target->write(answer.body.mid((*sent)++, 1));
                if (*sent == answer.body.size()) {
                    drip->stop();
                    target->disconnectFromHost();
                }
            });
            drip->start(50);
            return;
        }
        const QByteArray body = answer.mode == Answer::Mode::truncated
                                    ? answer.body.left(answer.body.size() / 2)
                                    : answer.body;
        target->write(head + body);
        // Closes only after the pending bytes have been written.
        target->disconnectFromHost();
    });
}
