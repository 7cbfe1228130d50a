#include "account/websocket_manager.h"
#include "support/temp_install.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

// The service's end of the channel: keeps every connection with the request that opened it.
class ChannelServer : public QObject {
public:
    ChannelServer() : server_("test", QWebSocketServer::NonSecureMode) {
        // Port 0 takes whatever number is free; url() reads the real one from the server, so it
        // has to be called while the server is listening.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QWebSocketServer::newConnection, this, [this] {
            // The loop empties the queue, so connections that were waiting together are all
            // recorded.
            while (QWebSocket* socket = server_.nextPendingConnection()) {
                // The socket starts as a child of server_. Taking it over keeps it from being
                // deleted along with that server.
                socket->setParent(this);
                sockets.append(socket);
                requests.append(socket->request());
                connect(socket, &QWebSocket::textMessageReceived, this,
                        [this](const QString& text) { received.append(text); });
            }
        });
    }
    QString url() const {
        return "ws://127.0.0.1:" + QString::number(server_.serverPort()) + "/websocket/ws";
    }
    // Ends the connections from the service's side while the server goes on listening, so a
    // reconnection can succeed.
    void closeAll() {
        for (QWebSocket* socket : sockets) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        }
    }
    void stop() { server_.close(); }

    // Entries are never removed, so size() counts the connections made so far. A pointer turns
    // null once its socket is deleted, which is why some checks allow for null.
    QList<QPointer<QWebSocket>> sockets;
    QList<QNetworkRequest> requests;
    QStringList received;

private:
    QWebSocketServer server_;
};

const QMap<QString, QString> kHeaders = {{"x-token", "token-1"}, {"x-user-id", "uuid-1"}};

}  // namespace

class TestWebsocketManager : public QObject {
    Q_OBJECT

private slots:
    void opensOnceWithTheHeadersAndSends() {
        TempInstall install;
        ChannelServer server;
        WebsocketManager manager;
        QStringList messages;
        const QString url = server.url() + "?userIds=a@b.c_-1_-1_DEV";
        manager.connect(url, kHeaders,
                        [&](const WebsocketMessage& m) { messages.append(m.toString()); });
        // No event loop has run since connect(), so true here means that the channel is in use,
        // not that the handshake is complete.
        QVERIFY(manager.isConnected());
        // A repeated call while connected must change nothing. It opens no second socket, and its
        // empty handler doesn't replace the first one, which still receives the message below.
        manager.connect(url, kHeaders, {});
        QTRY_COMPARE(server.sockets.size(), 1);
        QCOMPARE(server.requests[0].url().toString(), url);
        QCOMPARE(server.requests[0].rawHeader("x-token"), QByteArray("token-1"));
        QCOMPARE(server.requests[0].rawHeader("x-user-id"), QByteArray("uuid-1"));

        server.sockets[0]->sendTextMessage("{\"code\":1}");
        QTRY_COMPARE(messages, QStringList({"{\"code\":1}"}));
        manager.sendMessage("hello");
        QTRY_COMPARE(server.received, QStringList({"hello"}));
        // The record of a reconnection contains this text too, so a count of one rules out both a
        // second opening and a reconnection.
        QCOMPARE(install.logRecords().filter("连接socket(").size(), 1);
        QVERIFY(install.logRecords().filter("连接socket(").value(0).endsWith(")  url---" + url));
    }

    void whatIsSentRightBeforeDisposeStillArrives() {
        TempInstall install;
        ChannelServer server;
        WebsocketManager manager;
        manager.connect(server.url(), kHeaders, {});
        QTRY_COMPARE(server.sockets.size(), 1);
        QTRY_VERIFY(server.sockets[0]->state() == QAbstractSocket::ConnectedState);
        // The server's side counts as connected before the client has read the handshake answer.
        // The short wait lets the manager's side finish opening as well.
        QTest::qWait(100);
        manager.sendMessage("{\"code\":4013}");
        // The close must let the text sent just before it go out, while the text sent after it has
        // to be discarded; the server's list shows both.
        manager.dispose();
        QVERIFY(!manager.isConnected());
        manager.sendMessage("dropped");
        QTRY_COMPARE(server.received, QStringList({"{\"code\":4013}"}));
        QTRY_VERIFY(!server.sockets[0] ||
                    server.sockets[0]->state() == QAbstractSocket::UnconnectedState);
        // The address is kept after the disposal, although the connection is gone.
        QCOMPARE(manager.url(), std::optional<QString>(server.url()));
    }

    void aDisposeDuringTheOpeningLeavesNothingOpen() {
        TempInstall install;
        ChannelServer server;
        WebsocketManager manager;
        // The sign-out comes before the connection to the service is even made.
        manager.connect(server.url(), kHeaders, {});
        manager.dispose();
        // Runs the event loop long enough for a late opening to show itself. The server may have
        // seen a connection, but none may still be connected afterwards.
        QTest::qWait(1000);
        for (const QPointer<QWebSocket>& socket : server.sockets) {
            QVERIFY(!socket || socket->state() != QAbstractSocket::ConnectedState);
        }
    }

    void anEndedConnectionIsOpenedAgainAfterThePause() {
        TempInstall install;
        ChannelServer server;
        WebsocketManager manager;
        manager.isSignedIn = [] { return true; };
        manager.connect(server.url(), kHeaders, {});
        QTRY_COMPARE(server.sockets.size(), 1);
        QTRY_VERIFY(server.sockets[0]->state() == QAbstractSocket::ConnectedState);

        QElapsedTimer pause;
        // Started before the close, so the measured time includes the whole pause and can't come
        // out shorter than it.
        pause.start();
        server.closeAll();
        QTRY_VERIFY(manager.isReconnectPending());
        QVERIFY(!manager.isConnected());
        // The limit of 10 seconds has to stay above kReconnectDelayMs, or the test would give up
        // before the attempt is made.
        QTRY_COMPARE_WITH_TIMEOUT(server.sockets.size(), 2, 10000);
        QVERIFY(pause.elapsed() >= WebsocketManager::kReconnectDelayMs);
        // The test calls connect() once, so the manager must have kept the address and the headers
        // for the second opening.
        QCOMPARE(server.requests[1].url(), server.requests[0].url());
        QCOMPARE(server.requests[1].rawHeader("x-token"), QByteArray("token-1"));
        QCOMPARE(server.requests[1].rawHeader("x-user-id"), QByteArray("uuid-1"));
        const QStringList log = install.logRecords();
        QCOMPARE(log.filter(")_onDone_close-----").size(), 1);
        QCOMPARE(log.filter("没连接，需要连接").size(), 1);
        QCOMPARE(log.filter("重新连接socket(").size(), 1);

        QTRY_VERIFY(server.sockets[1]->state() == QAbstractSocket::ConnectedState);
        QTest::qWait(100);
        manager.sendMessage("ack");
        QTRY_COMPARE(server.received, QStringList({"ack"}));
    }

    void aConnectionThatCannotOpenIsTriedAgain() {
        TempInstall install;
        ChannelServer server;
        // Taken before stop(), because a closed server no longer reports its port. What remains is
        // an address where nothing is listening.
        const QString url = server.url();
        server.stop();
        WebsocketManager manager;
        manager.isSignedIn = [] { return true; };
        manager.connect(url, kHeaders, {});
        // A connection that never opened must lead to the same pending state as one that ended,
        // with a single error in the log.
        QTRY_VERIFY(manager.isReconnectPending());
        QCOMPARE(install.logRecords().filter(")_onError-----ConnectionRefusedError").size(), 1);
        manager.dispose();
    }

    void noReconnectionAfterSignOut_data() {
        QTest::addColumn<bool>("signOutDuringPause");
        QTest::newRow("signed out before the end") << false;
        QTest::newRow("signed out during the pause") << true;
    }

    void noReconnectionAfterSignOut() {
        QFETCH(bool, signOutDuringPause);
        TempInstall install;
        ChannelServer server;
        WebsocketManager manager;
        bool signedIn = true;
        // The flag is captured by reference, so the manager sees the sign-out at the moment it
        // asks.
        manager.isSignedIn = [&signedIn] { return signedIn; };
        manager.connect(server.url(), kHeaders, {});
        QTRY_COMPARE(server.sockets.size(), 1);
        QTRY_VERIFY(server.sockets[0]->state() == QAbstractSocket::ConnectedState);

        // The two rows sign out at different points. In the first the state is already false when
        // the connection ends; in the second the pause is running, and dispose() has to cancel it.
        if (!signOutDuringPause) {
            signedIn = false;
        }
        server.closeAll();
        if (signOutDuringPause) {
            QTRY_VERIFY(manager.isReconnectPending());
            // The application's sign-out disposes the channel.
            signedIn = false;
            manager.dispose();
            QVERIFY(!manager.isReconnectPending());
        }
        // Waits one second beyond the pause, so that a timer left running would have fired and
        // shown up as a second connection or a log record.
        QTest::qWait(WebsocketManager::kReconnectDelayMs + 1000);
        QCOMPARE(server.sockets.size(), 1);
        QVERIFY(install.logRecords().filter("重新连接socket(").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWebsocketManager)
#include "tst_websocket_manager.moc"
