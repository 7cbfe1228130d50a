#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWebSocket>
#include <functional>
#include <optional>

// One message of the channel: text, or binary data.
struct WebsocketMessage {
    bool isText = true;
    QString text;
    QByteArray data;

    QString toString() const;
};

// Owns the one WebSocket connection to the service: opens it, listens to it, opens it again 5
// seconds after it ended while the user stays signed in, and closes it. UI thread only.
class WebsocketManager : public QObject {
    Q_OBJECT

public:
    static constexpr int kReconnectDelayMs = 5000;
    using OnReceive = std::function<void(const WebsocketMessage&)>;

    static WebsocketManager& instance();
    // The client uses instance(); tests build their own.
    explicit WebsocketManager(QObject* parent = nullptr);

    bool isConnected() const { return isConnected_; }
    // The address and headers of the last connect; kept after dispose.
    const std::optional<QString>& url() const { return url_; }
    const QMap<QString, QString>& headers() const { return headers_; }
    bool isReconnectPending() const { return reconnect_.isActive(); }

    // Opens the connection unless one is open.
    void connect(const QString& url, const QMap<QString, QString>& headers, OnReceive onReceive);
    // Sends when connected; otherwise the text is dropped.
    void sendMessage(const QString& text);
    // Closes and forgets the connection, and cancels a reconnection that is waiting.
    void dispose();

    // Whether the user is still signed in, so that the channel may be opened again. The
    // application state answers unless a test puts its own here.
    std::function<bool()> isSignedIn;

private:
    void open();
    void listenWs();
    void onError(QAbstractSocket::SocketError error);
    void onDone(QWebSocket* channel);
    // Opens the connection to the stored address again after the pause.
    void reConnectWs();
    void reopen();
    QString identity() const;
    void log(const QString& text) const;

    bool isConnected_ = false;
    QPointer<QWebSocket> channel_;
    std::optional<QString> url_;
    QMap<QString, QString> headers_;
    OnReceive onReceive_;
    QTimer reconnect_;
};
