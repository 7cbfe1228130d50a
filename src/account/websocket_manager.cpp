#include "account/websocket_manager.h"

#include "base/logger_manager.h"
#include "global/global_state.h"
#include "network/dio_manager.h"

#include <QMetaEnum>
#include <QNetworkRequest>

namespace {

// A closing channel gets this long to send what is queued (an acknowledgement) before it goes.
constexpr int kCloseGraceMs = 5000;

}  // namespace

QString WebsocketMessage::toString() const {
    if (isText) {
        return text;
    }
    return QStringLiteral("<binary ") + QString::number(data.size()) + QStringLiteral(" bytes>");
}

WebsocketManager& WebsocketManager::instance() {
    static WebsocketManager manager;
    return manager;
}

WebsocketManager::WebsocketManager(QObject* parent) : QObject(parent) {
    reconnect_.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the pause is a full 5 seconds.
    reconnect_.setTimerType(Qt::PreciseTimer);
    reconnect_.setInterval(kReconnectDelayMs);
    QObject::connect(&reconnect_, &QTimer::timeout, this, &WebsocketManager::reopen);
    isSignedIn = [] { return GlobalState::instance().isSignIn(); };
}

QString WebsocketManager::identity() const {
    return QString::number(qHash(this));
}

void WebsocketManager::log(const QString& text) const {
    loggerManager().writeOperationLog(text);
}

void WebsocketManager::connect(const QString& url, const QMap<QString, QString>& headers,
                               OnReceive onReceive) {
    if (isConnected_) {
        return;
    }
    url_ = url;
    headers_ = headers;
    onReceive_ = std::move(onReceive);
    log(QStringLiteral("连接socket(") + identity() + QStringLiteral(")  url---") + url);
    open();
}

void WebsocketManager::open() {
    reconnect_.stop();
    QNetworkRequest request{QUrl(*url_)};
    for (auto it = headers_.cbegin(); it != headers_.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    channel_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // The channel trusts the same authorities as the API requests (the build's extra one too).
    if (const auto& authorities = DioManager::instance().dio.sslConfiguration()) {
        channel_->setSslConfiguration(*authorities);
    }
    // Connected from the start: a second connect while the handshake runs opens nothing more.
    isConnected_ = true;
    listenWs();
    channel_->open(request);
}

void WebsocketManager::listenWs() {
    QWebSocket* channel = channel_;
    if (!channel) {
        return;
    }
    QObject::connect(channel, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        if (onReceive_) {
            onReceive_(WebsocketMessage{true, text, {}});
        }
    });
    QObject::connect(channel, &QWebSocket::binaryMessageReceived, this,
                     [this](const QByteArray& data) {
                         if (onReceive_) {
                             onReceive_(WebsocketMessage{false, {}, data});
                         }
                     });
    // The end is handled once the events of the moment are through, so that an error that
    // comes with it is logged first.
    const auto ended = [this, channel] {
        QTimer::singleShot(0, this, [this, channel] { onDone(channel); });
    };
    QObject::connect(channel, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this, channel, ended](QAbstractSocket::SocketError error) {
                         onError(error);
                         // A connection that never opened ends here as well.
                         if (channel->state() == QAbstractSocket::UnconnectedState) {
                             ended();
                         }
                     });
    QObject::connect(channel, &QWebSocket::disconnected, this, ended);
}

void WebsocketManager::onError(QAbstractSocket::SocketError error) {
    isConnected_ = false;
    log(QStringLiteral("websocket(") + identity() + QStringLiteral(")_onError-----") +
        QString::fromLatin1(QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(error)));
    log(channel_ ? channel_->errorString() : QString());
}

void WebsocketManager::onDone(QWebSocket* channel) {
    // The end of a connection that was already replaced or disposed changes nothing.
    if (!channel_ || channel != channel_) {
        return;
    }
    log(QStringLiteral("websocket(") + identity() + QStringLiteral(")_onDone_close-----"));
    isConnected_ = false;
    dispose();
    if (!isSignedIn()) {
        return;
    }
    if (!url_ || isConnected_) {
        log(QStringLiteral("已连接，不需要连接"));
        return;
    }
    log(QStringLiteral("没连接，需要连接"));
    reConnectWs();
}

void WebsocketManager::reConnectWs() {
    // dispose cancels the pause.
    reconnect_.start();
}

void WebsocketManager::reopen() {
    // A sign-out during the pause disposes and so cancels it; checked again all the same: a
    // connection is never opened with an ended session.
    if (!isSignedIn() || !url_ || isConnected_) {
        return;
    }
    log(QStringLiteral("重新连接socket(") + identity() + QStringLiteral(")  url---") + *url_);
    open();
}

void WebsocketManager::sendMessage(const QString& text) {
    if (isConnected_ && channel_) {
        channel_->sendTextMessage(text);
    }
}

void WebsocketManager::dispose() {
    log(QStringLiteral("websocket(") + identity() + QStringLiteral(")_dispose-----"));
    isConnected_ = false;
    reconnect_.stop();
    QWebSocket* channel = channel_;
    channel_ = nullptr;
    if (!channel) {
        return;
    }
    QObject::disconnect(channel, nullptr, this, nullptr);
    if (channel->state() != QAbstractSocket::ConnectedState) {
        // Still opening: nothing was sent, and the opening must not complete for an ended
        // session.
        channel->abort();
        channel->deleteLater();
        return;
    }
    // The channel is closed but let go only once what it still has to send is out.
    channel->setParent(nullptr);
    QObject::connect(channel, &QWebSocket::disconnected, channel, &QObject::deleteLater);
    QTimer::singleShot(kCloseGraceMs, channel, &QObject::deleteLater);
    channel->flush();
    channel->close();
}
