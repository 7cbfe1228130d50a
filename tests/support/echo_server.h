#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QNetworkProxy>
#include <QUrl>

// A local HTTP server whose "/echo" answers with the request's body.
class EchoServer {
public:
    EchoServer();
    quint16 port() const { return port_; }
    QUrl echoUrl(const QString& host = QStringLiteral("127.0.0.1")) const;

private:
    QHttpServer server_;
    quint16 port_ = 0;
};

// `size` bytes of every value, the same on every call.
QByteArray randomBytes(int size);

// POSTs `body` to `url` through `proxy` and gives the answer's body, or a text starting with
// "request failed" that says why.
QByteArray postThroughProxy(const QNetworkProxy& proxy, const QUrl& url, const QByteArray& body);
