#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrlQuery>

// A scriptable HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the request pipeline.
// Each path answers as scripted; every request is recorded. One request per connection.
class LocalHttpServer : public QObject {
public:
    struct Answer {
        enum class Mode {
            respond,    // status, headers and body
            silent,     // read the request, never answer
            truncated,  // announce the whole body, send half of it, close
            hangUp,     // close without a word
            trickle,    // the head at once, then the body one byte every 50 ms
        };
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0;
        Mode mode = Mode::respond;

        static Answer json(int status, const QByteArray& body);
    };

    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    LocalHttpServer();

    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;
    // Scripts the answer of `path` (query ignored); unscripted paths answer 404.
    void on(const QString& path, const Answer& answer) { answers_[path] = answer; }
    QList<Request> requests;
    QList<Request> requestsTo(const QString& path) const;

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer server_;
    QMap<QString, Answer> answers_;
};
