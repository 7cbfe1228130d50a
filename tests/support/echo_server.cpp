/*
 * Supplies the parts of a round trip through a proxy: a loopback server that returns what it is
 * sent, repeatable bytes to send, and a POST that waits for the answer. A test can compare the
 * answer with the bytes it sent.
 */
#include "support/echo_server.h"

#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <memory>

EchoServer::EchoServer() {
    server_.route("/echo", [](const QHttpServerRequest& request) {
        return QHttpServerResponse("application/octet-stream", request.body());
    });
    // Port 0 lets the system pick a free port, and listen returns the one it got.
    port_ = server_.listen(QHostAddress::LocalHost, 0);
}

QUrl EchoServer::echoUrl(const QString& host) const {
    return QUrl(QStringLiteral("http://%1:%2/echo").arg(host).arg(port_));
}

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed makes each call give the same bytes; bounded(256) yields 0 to 255.
    QRandomGenerator generator(42);
    for (char& byte : bytes) {
        byte = static_cast<char>(generator.bounded(256));
    }
    return bytes;
}

QByteArray postThroughProxy(const QNetworkProxy& proxy, const QUrl& url, const QByteArray& body) {
    QNetworkAccessManager manager;
    manager.setProxy(proxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // wait runs an event loop, so an EchoServer living in this same thread can answer meanwhile.
    if (!finished.wait(15000) || reply->error() != QNetworkReply::NoError) {
        return "request failed: " + reply->errorString().toUtf8();
    }
    return reply->readAll();
}
