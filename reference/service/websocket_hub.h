#pragma once

#include "account_service.h"
#include "request_journal.h"

#include <QObject>
#include <QWebSocket>
#include <memory>
#include <vector>

// The service's WebSocket channel at "/websocket/ws". A connection must carry a valid session
// token in "x-token", the account's uuid in "x-user-id", and "userIds" = e-mail, company id,
// group id and device code of that session joined by "_"; anything else is closed with a
// policy-violation code and a reason. Offline notices go to the connections of one device;
// acknowledgements and other messages are written to the journal.
class WebsocketHub : public QObject {
    Q_OBJECT
public:
    WebsocketHub(AccountService& accounts, ServiceStore& store, RequestJournal& journal,
                 QObject* parent = nullptr);

    void accept(std::unique_ptr<QWebSocket> socket, const QString& host);

    // Sends `text` to every open connection of the device (every connection when `deviceCode`
    // is empty); gives the number of connections reached.
    int push(const QString& deviceCode, const QString& text);
    // The notice that this device was signed out elsewhere, with or without the request for an
    // acknowledgement.
    int pushOffline(const QString& deviceCode, bool acknowledged);
    // Closes the connections of the device (all when empty) as a server going away would.
    int close(const QString& deviceCode);
    Json connections() const;

private:
    struct Connection {
        std::unique_ptr<QWebSocket> socket;
        QString deviceCode;
        QString email;
        QString userIds;
        qint64 openedAt = 0;
    };
    // Empty when the opening request is acceptable, else the reason to refuse it.
    QString refusal(const QWebSocket& socket, Connection* connection);
    void forget(QWebSocket* socket);
    qint64 code(const char* key) const;

    AccountService& accounts_;
    ServiceStore& store_;
    RequestJournal& journal_;
    std::vector<Connection> connections_;
};
