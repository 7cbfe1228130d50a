/*
 * Takes requests from Qt's HTTP server and carries them to a written answer. handleRequest()
 * copies and journals the request, enforces the size limit and picks a fault rule; process()
 * applies that rule at once or after its delay, and otherwise lets the router answer. Every answer
 * ends in write(), which completes the journal entry before it touches the socket. The journal,
 * the rules and the callbacks are held through Shared, whose pointers must stay valid as long as
 * the listener.
 */
#include "http_front.h"

#include "envelope.h"

#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        default:
            return "UNKNOWN";
    }
}

HttpRequestData copyRequest(const QHttpServerRequest& request, const QString& host) {
    HttpRequestData data;
    data.method = methodName(request.method());
    data.path = request.url().path();
    data.query = request.query();
    // Lower-cased here because HttpRequestData::header() compares names byte for byte.
    for (const auto& [name, value] : request.headers()) {
        data.headers.append({name.toLower(), value});
    }
    data.body = request.body();
    data.host = host;
    return data;
}

}  // namespace

HttpFront::HttpFront(QString name, const Router* router, Shared shared, QObject* parent)
    : QAbstractHttpServer(parent),
      name_(std::move(name)),
      router_(router),
      shared_(std::move(shared)) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Empties the whole queue, as several sockets may be waiting. Without a handler the
        // unique_ptr goes out of scope and the connection ends with it.
        while (hasPendingWebSocketConnections()) {
            auto socket = nextPendingWebSocketConnection();
            if (webSocketHandler_) {
                webSocketHandler_(std::move(socket));
            }
        }
    });
}

void HttpFront::setWebSocketHandler(std::function<void(std::unique_ptr<QWebSocket>)> handler) {
    webSocketHandler_ = std::move(handler);
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const HttpRequestData data = copyRequest(request, name_);
    if (data.header("upgrade").toLower() == "websocket") {
        // The server hands the connection to the WebSocket side after this; it must see no
        // answer here.
        return true;
    }
    // Connections persist unless the client sends "Connection: close", as is the default in
    // HTTP/1.1.
    const bool keepAlive = data.header("connection").toLower() != "close";
    // The control API steers the service; its own calls are neither journaled nor faulted.
    const bool control = data.path.startsWith(QLatin1String("/__control/"));
    // Control calls carry 0 in place of a journal number.
    const qint64 seq = control ? 0 : shared_.journal->record(data);
    // The client may disconnect during a delay or before the router replies; QPointer then turns
    // null instead of dangling.
    QPointer<QTcpSocket> guarded(socket);
    const qint64 maxBody = shared_.maxBodyBytes();
    // Checked before take(), so an oversized request is journaled but does not use up a fault
    // rule. The limit holds for control calls too.
    if (data.body.size() > maxBody) {
        write(guarded, seq,
              Envelope::error(
                  413, "ERR_PAYLOAD_TOO_LARGE",
                  QStringLiteral("The request body is larger than %1 bytes").arg(maxBody)),
              false);
        return true;
    }
    std::optional<FaultRule> rule =
        control ? std::nullopt : shared_.rules->take(data.method, data.path);
    if (rule && rule->delayMs > 0) {
        // The lambda owns copies of everything it needs, because the request object is gone by the
        // time it runs. With this as the context, the timer does not fire once the listener is
        // destroyed.
        QTimer::singleShot(rule->delayMs, this,
                           [=, this] { process(data, seq, rule, guarded, keepAlive); });
        return true;
    }
    process(data, seq, std::move(rule), guarded, keepAlive);
    return true;
}

void HttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    socket->disconnectFromHost();
}

void HttpFront::process(const HttpRequestData& request, qint64 seq, std::optional<FaultRule> rule,
                        QPointer<QTcpSocket> socket, bool keepAlive) {
    // Drop wins over a status, and a status wins over newToken, so a forced failure never carries
    // the "New-Token" header.
    if (rule && rule->drop) {
        write(socket, seq, HttpReply::dropped(), false);
        return;
    }
    if (rule && rule->status) {
        write(socket, seq, rule->failureReply(), keepAlive);
        return;
    }
    std::optional<QString> newToken;
    if (rule && rule->newToken) {
        // An empty token asks for rotation. If no callback is set, or the callback returns an
        // empty string, the value stays empty and the header is left out below.
        newToken = rule->newToken->isEmpty() && shared_.rotateToken ? shared_.rotateToken(request)
                                                                    : *rule->newToken;
    }
    router_->dispatch(request, [this, seq, socket, keepAlive, newToken](HttpReply reply) {
        if (newToken && !newToken->isEmpty()) {
            reply.headers.append({"New-Token", newToken->toUtf8()});
        }
        write(socket, seq, reply, keepAlive);
    });
}

void HttpFront::write(const QPointer<QTcpSocket>& socket, qint64 seq, const HttpReply& reply,
                      bool keepAlive) {
    // Recorded even if the client has gone, so the journal shows what the service decided.
    shared_.journal->answer(seq, reply);
    if (!socket) {
        return;
    }
    if (reply.drop) {
        // abort() closes at once and discards pending output, whereas disconnectFromHost() below
        // first lets the written answer go out.
        socket->abort();
        return;
    }
    socket->write(reply.serialize(keepAlive));
    if (!keepAlive) {
        socket->disconnectFromHost();
    }
}
