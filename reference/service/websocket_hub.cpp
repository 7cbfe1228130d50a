/*
 * Admits WebSocket connections, keeps the accepted ones in a list and sends notices to them by
 * device code. accept runs refusal on the opening request and journals the outcome; a refused
 * socket never enters the list. For accepted sockets, signal handlers journal each text message
 * and, on disconnection, take the entry out through forget. The list owns its sockets, while the
 * handlers know them only by raw pointer.
 */
#include "websocket_hub.h"

#include <QDateTime>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Names are lowered because header names are case-insensitive, so a reader of the journal can look
// them up in one spelling.
Json headersOf(const QNetworkRequest& request) {
    Json headers = Json::object();
    for (const QByteArray& name : request.rawHeaderList()) {
        headers[name.toLower().toStdString()] = request.rawHeader(name).toStdString();
    }
    return headers;
}

}  // namespace

WebsocketHub::WebsocketHub(AccountService& accounts, ServiceStore& store, RequestJournal& journal,
                           QObject* parent)
    : QObject(parent), accounts_(accounts), store_(store), journal_(journal) {}

// Read from the store at each call, so a changed setting applies to the next notice; a missing key
// gives 0.
qint64 WebsocketHub::code(const char* key) const {
    return store_.doc()["websocket"].value(key, qint64(0));
}

// Checks path, token, user id and userIds in that order and reports the first mismatch.
// `connection` is filled in only when all of them pass.
QString WebsocketHub::refusal(const QWebSocket& socket, Connection* connection) {
    const QUrl url = socket.requestUrl();
    if (url.path() != QLatin1String("/websocket/ws")) {
        return QStringLiteral("unknown path");
    }
    const QNetworkRequest request = socket.request();
    const auto authorized =
        accounts_.authorizeToken(QString::fromUtf8(request.rawHeader("x-token")));
    if (!std::holds_alternative<SessionRef>(authorized)) {
        return QStringLiteral("x-token is missing or not valid");
    }
    const SessionRef& session = std::get<SessionRef>(authorized);
    if (QString::fromUtf8(request.rawHeader("x-user-id")) != session.uuid) {
        return QStringLiteral("x-user-id does not belong to the session");
    }
    // Decoded fully, because the client may percent-encode the value, for example "%40" for the
    // "@" of the e-mail address.
    const QString userIds = QUrlQuery(url).queryItemValue("userIds", QUrl::FullyDecoded);
    const Json& account = *accounts_.account(session.email);
    // For company 12 and group 3 this gives the e-mail address, then "_12_3_", then the device
    // code. An account without a company or group counts as -1, which the client must send too.
    // Letter case is ignored in the comparison.
    const QString expected = QStringLiteral("%1_%2_%3_%4")
                                 .arg(session.email)
                                 .arg(account.value("companyID", qint64(-1)))
                                 .arg(account.value("groupID", qint64(-1)))
                                 .arg(session.deviceCode);
    if (userIds.compare(expected, Qt::CaseInsensitive) != 0) {
        return QStringLiteral("userIds does not match the session");
    }
    connection->deviceCode = session.deviceCode;
    connection->email = session.email;
    connection->userIds = userIds;
    return {};
}

// Takes ownership of the socket. The attempt is journaled before the decision is acted on, so
// refused openings appear there with their reason.
void WebsocketHub::accept(std::unique_ptr<QWebSocket> socket, const QString& host) {
    Connection connection;
    const QString reason = refusal(*socket, &connection);
    journal_.recordEvent(host, QStringLiteral("websocket-open"),
                         {{"url", socket->requestUrl().toString().toStdString()},
                          {"headers", headersOf(socket->request())},
                          {"accepted", reason.isEmpty()},
                          {"reason", toStd(reason)}});
    if (!reason.isEmpty()) {
        // Released from the smart pointer because the socket must outlive this call to send its
        // close frame; it deletes itself once disconnected.
        QWebSocket* refused = socket.release();
        connect(refused, &QWebSocket::disconnected, refused, &QObject::deleteLater);
        // Closed once the opening has settled, so that the close frame reaches the peer.
        QTimer::singleShot(0, refused, [refused, reason] {
            refused->close(QWebSocketProtocol::CloseCodePolicyViolated, reason);
        });
        return;
    }
    QWebSocket* raw = socket.get();
    // The message is journaled under the device code of the matching list entry, so a socket that
    // is no longer listed leaves no record.
    connect(raw, &QWebSocket::textMessageReceived, this, [this, raw, host](const QString& text) {
        for (const Connection& c : connections_) {
            if (c.socket.get() == raw) {
                journal_.recordEvent(host, QStringLiteral("websocket-message"),
                                     {{"deviceCode", toStd(c.deviceCode)}, {"text", toStd(text)}});
            }
        }
    });
    // The close code is read before forget, which hands the socket over for deletion.
    connect(raw, &QWebSocket::disconnected, this, [this, raw, host] {
        journal_.recordEvent(host, QStringLiteral("websocket-closed"),
                             {{"closeCode", static_cast<int>(raw->closeCode())}});
        forget(raw);
    });
    // Moving the pointer leaves the socket at its address, so `raw` in the handlers still matches
    // the entry.
    connection.socket = std::move(socket);
    connection.openedAt = QDateTime::currentMSecsSinceEpoch();
    connections_.push_back(std::move(connection));
}

void WebsocketHub::forget(QWebSocket* socket) {
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->socket.get() == socket) {
            // Runs inside the socket's own disconnected signal, so the socket must not be
            // destroyed here; deleteLater waits for the event loop.
            it->socket.release()->deleteLater();
            connections_.erase(it);
            return;
        }
    }
}

// Counts the connections the text was handed to, not those that confirmed it; 0 means that no
// connection matched.
int WebsocketHub::push(const QString& deviceCode, const QString& text) {
    int reached = 0;
    for (const Connection& c : connections_) {
        if (deviceCode.isEmpty() || c.deviceCode == deviceCode) {
            c.socket->sendTextMessage(text);
            ++reached;
        }
    }
    return reached;
}

int WebsocketHub::pushOffline(const QString& deviceCode, bool acknowledged) {
    // The two kinds of notice differ only in this code; the text is the same.
    const qint64 value = code(acknowledged ? "ackOfflineCode" : "offlineCode");
    const Json message = {
        {"code", value},
        {"msg", "This device was signed out from another device"},
    };
    return push(deviceCode, QString::fromStdString(message.dump()));
}

int WebsocketHub::close(const QString& deviceCode) {
    int closed = 0;
    for (const Connection& c : connections_) {
        if (deviceCode.isEmpty() || c.deviceCode == deviceCode) {
            c.socket->close(QWebSocketProtocol::CloseCodeGoingAway,
                            QStringLiteral("closed by the service"));
            ++closed;
        }
    }
    return closed;
}

// The headers come from each socket's opening request, so they include the x-token it was opened
// with.
Json WebsocketHub::connections() const {
    Json list = Json::array();
    for (const Connection& c : connections_) {
        list.push_back({{"deviceCode", toStd(c.deviceCode)},
                        {"email", toStd(c.email)},
                        {"userIds", toStd(c.userIds)},
                        {"openedAt", c.openedAt},
                        {"headers", headersOf(c.socket->request())}});
    }
    return list;
}
