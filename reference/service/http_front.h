#pragma once

#include "fault_rules.h"
#include "request_journal.h"
#include "router.h"

#include <QAbstractHttpServer>
#include <QWebSocket>
#include <functional>
#include <memory>

// One listener of the service. Each request is copied out of the connection, written to the
// journal, checked against the fault rules (delay, drop, forced failure, "New-Token") and handed
// to the router; the answer is written back while the connection is still there.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Shared {
        RequestJournal* journal;
        FaultRules* rules;
        // Gives a fresh session token for the caller of `request` (empty when it has none).
        std::function<QString(const HttpRequestData&)> rotateToken;
        // The largest request body accepted (read for each request, so that it can be changed).
        std::function<qint64()> maxBodyBytes;
    };

    HttpFront(QString name, const Router* router, Shared shared, QObject* parent = nullptr);

    QString name() const { return name_; }
    // Receives every WebSocket that completes its opening handshake on this listener.
    void setWebSocketHandler(std::function<void(std::unique_ptr<QWebSocket>)> handler);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void process(const HttpRequestData& request, qint64 seq, std::optional<FaultRule> rule,
                 QPointer<QTcpSocket> socket, bool keepAlive);
    void write(const QPointer<QTcpSocket>& socket, qint64 seq, const HttpReply& reply,
               bool keepAlive);

    QString name_;
    const Router* router_;
    Shared shared_;
    std::function<void(std::unique_ptr<QWebSocket>)> webSocketHandler_;
};
