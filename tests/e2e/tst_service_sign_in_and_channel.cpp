// The reference service's web sign-in page and WebSocket channel, driven as a browser and a
// client would drive them.
#include "base/encrypt_utils.h"
#include "support/reference_service.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

using Json = ReferenceService::Json;

namespace {

// What the tests need from a reply. The status stays 0 when no HTTP answer arrived, and the
// location is empty unless the answer had that header.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray location;
};

// Sends one request and blocks in a local event loop until the reply has finished.
Answer send(const QByteArray& method, const QString& url, const QByteArray& body = {},
            const QByteArray& contentType = "application/json") {
    // A manager for each call means that no cookies or connections carry over from one request to
    // the next.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    // After 20 seconds without progress the transfer is aborted. That also emits finished(), so
    // the loop below ends even if the service never answers.
    request.setTransferTimeout(20000);
    // Redirects are not followed, because the tests examine the 303 answer and its address
    // themselves; otherwise the manager would go on to the callback address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->readAll(), reply->rawHeader("Location")};
    delete reply;
    return answer;
}

// The sign-in page address the client opens, with its encrypted description.
QString pageUrl(const ReferenceService& service, const QString& scheme,
                qint64 date = QDateTime::currentMSecsSinceEpoch()) {
    // The description carries the callback scheme, the time of creation in milliseconds and a new
    // client id for each call. The page refuses it when the scheme is unsuitable or the time too
    // old.
    const Json code = {
        {"scheme", scheme.toStdString()},
        {"currentDate", date},
        {"clientId", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"language", "en_US"}};
    // Percent-encoding keeps a plus or equals sign in the encrypted text from being read as part
    // of the query's own syntax.
    return service.signInPageUrl() + "?code=" +
           QString::fromLatin1(QUrl::toPercentEncoding(
               EncryptUtils::aesEncrypt(QString::fromStdString(code.dump()))));
}

// Reads the attempt's id from the form's field. The pattern needs "value" to follow directly after
// "name", so the page must keep that order of attributes. A page without the form gives an empty
// string.
QString attemptOf(const QByteArray& page) {
    static const QRegularExpression attempt(QStringLiteral("name=\"attempt\" value=\"([^\"]+)\""));
    return attempt.match(QString::fromUtf8(page)).captured(1);
}

// Values are percent-encoded before they are added because QUrlQuery leaves a plus sign as it is,
// and a reader of form data takes one for a space.
QByteArray form(const QString& attempt, const QString& email, const QString& password) {
    QUrlQuery query;
    query.addQueryItem("attempt", QUrl::toPercentEncoding(attempt));
    query.addQueryItem("email", QUrl::toPercentEncoding(email));
    query.addQueryItem("password", QUrl::toPercentEncoding(password));
    return query.toString(QUrl::FullyEncoded).toUtf8();
}

// A session for a device, made the way the client makes one: password sign-in, then the
// exchange of the base token.
struct Session {
    QString token;
};
// Takes the service's two steps in order. The base token from the first answer goes into the
// second request, and the flag "password" has to match the way that token was obtained.
Session signIn(const ReferenceService& service, const QString& email, const QString& password,
               const QString& deviceCode) {
    const Json login = {{"username", email.toStdString()},
                        {"password", EncryptUtils::aesEncrypt(password).toStdString()}};
    Answer answer = send("POST", service.apiHost() + "/brimsel/api/base/V2Login",
                         QByteArray::fromStdString(login.dump()));
    const Json base = Json::parse(answer.body.toStdString(), nullptr, false);
    const Json exchange = {{"deviceCode", deviceCode.toStdString()},
                           {"deviceName", "Test box"},
                           {"deviceOs", "linux_6.1"},
                           {"deviceType", "linux"},
                           {"flag", "password"},
                           {"token", base["data"].value("baseToken", "")},
                           {"fcmToken", deviceCode.toStdString()}};
    answer = send("POST", service.apiHost() + "/brimsel/api/base/V2GetToken",
                  QByteArray::fromStdString(exchange.dump()));
    const Json session = Json::parse(answer.body.toStdString(), nullptr, false);
    // Without a token in the answer the session's token is empty, so callers have to check it
    // before they rely on it.
    return {QString::fromStdString(session["data"].value("token", ""))};
}

// The first request line arriving at a loopback listener, as the client's callback listener
// sees it; answered with a small page.
class CallbackListener : public QObject {
public:
    CallbackListener() {
        // No port is given, so the system picks a free one, and scheme() reads it back from the
        // server.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // With the socket as the context object, the handler goes away together with the
            // socket it uses.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Data may arrive in pieces, so nothing is read until a whole line is there; the
                // next readyRead() tries again.
                if (!socket->canReadLine()) {
                    return;
                }
                requestLine = socket->readLine().trimmed();
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n"
                    "Connection: close\r\n\r\nok");
                // The connection closes after the written answer has gone out, so the small page
                // is not cut off.
                socket->disconnectFromHost();
            });
        });
    }
    // The trailing slash matters: the service forms the callback by adding "auth/callback" to this
    // text.
    QString scheme() const {
        return QStringLiteral("http://localhost:%1/").arg(server_.serverPort());
    }
    // Overwritten by a later request, so after a second sign-in it holds the second callback.
    QByteArray requestLine;

private:
    QTcpServer server_;
};

}  // namespace

// Each test starts a service of its own, so attempts, sessions and journals are not shared between
// tests, and the order in which they run does not matter.
class TestServiceSignInAndChannel : public QObject {
    Q_OBJECT

private slots:
    void pageRefusesCodesItCannotTrust_data() {
        // The age is subtracted from the current time to give the code's date, so 0 is a fresh
        // code. The rows other than "stale" are fresh, so their refusal can come from the scheme
        // alone.
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<QString>("heading");
        // 3600 * 1000 ms is one hour, and the scheme is a good one, so age is the only ground for
        // refusal.
        QTest::newRow("stale") << "http://localhost:23456/" << qint64(3600 * 1000)
                               << "This sign-in link has expired";
        QTest::newRow("foreign host")
            << "http://example.com:23456/" << qint64(0) << "This sign-in link is not valid";
        // A callback needs an explicit port, because the client's listener is on a port of its own
        // and not on the default one.
        QTest::newRow("no port") << "http://localhost/" << qint64(0)
                                 << "This sign-in link is not valid";
        QTest::newRow("https") << "https://localhost:23456/" << qint64(0)
                               << "This sign-in link is not valid";
        QTest::newRow("other scheme")
            << "otherapp://" << qint64(0) << "This sign-in link is not valid";
    }
    void pageRefusesCodesItCannotTrust() {
        QFETCH(QString, scheme);
        QFETCH(qint64, ageMs);
        QFETCH(QString, heading);
        ReferenceService service;
        QVERIFY(service.start());
        // The date is worked out when the row runs, not when the table is built, so a slow start
        // does not age the codes.
        const Answer answer =
            send("GET", pageUrl(service, scheme, QDateTime::currentMSecsSinceEpoch() - ageMs));
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.body.contains(heading.toUtf8()), answer.body.constData());
        // The refusal must not offer the form, or a user could still sign in from a bad link.
        QVERIFY(!answer.body.contains("<form"));
    }

    void pageRefusesAGarbledCode() {
        ReferenceService service;
        QVERIFY(service.start());
        // The cases are text that is not Base64, text that has the form of Base64 but is no valid
        // code, and an empty parameter.
        for (const QString& code :
             {QString("not-base64!"), QString("AAAAAAAAAAAAAAAAAAAAAA=="), QString()}) {
            const Answer answer = send("GET", service.signInPageUrl() + "?code=" + code);
            QCOMPARE(answer.status, 400);
            QVERIFY(answer.body.contains("This sign-in link is not valid"));
        }
    }

    void formSendsTheBrowserBackWithAUsableToken() {
        ReferenceService service;
        QVERIFY(service.start());
        // Nothing has to listen on this port, since send() does not follow the redirect.
        const QString scheme = "http://localhost:23456/";
        const Answer page = send("GET", pageUrl(service, scheme));
        QCOMPARE(page.status, 200);
        // The same attempt is used for the three posts below: a wrong password leaves it open, a
        // successful sign-in ends it, and a repeat is refused.
        const QString attempt = attemptOf(page.body);
        QVERIFY(!attempt.isEmpty());

        // A wrong password is answered with status 200 and a page carrying the message, not with
        // an error status.
        Answer answer = send("POST", service.signInPageUrl(),
                             form(attempt, "alice@nuvro.test", "wrong-password"),
                             "application/x-www-form-urlencoded");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.contains("The e-mail address or the password is wrong."));

        answer =
            send("POST", service.signInPageUrl(), form(attempt, "alice@nuvro.test", "Passw0rd!"),
                 "application/x-www-form-urlencoded");
        // Status 303 makes a browser fetch the callback address with GET instead of posting the
        // form's data there.
        QCOMPARE(answer.status, 303);
        const QUrl callback(QString::fromUtf8(answer.location));
        // Compared without the query, because the token differs from run to run; the query's items
        // are checked one by one below.
        QCOMPARE(callback.toString(QUrl::RemoveQuery),
                 QString("http://localhost:23456/auth/callback"));
        const QUrlQuery query(callback);
        QCOMPARE(query.queryItemValue("type"), QString("email"));
        // Fully decoded, because the token goes into a JSON body next, where percent escapes would
        // be taken literally.
        const QString token = query.queryItemValue("token", QUrl::FullyDecoded);
        QVERIFY(!token.isEmpty());

        // The attempt is over: the form cannot be sent twice.
        answer =
            send("POST", service.signInPageUrl(), form(attempt, "alice@nuvro.test", "Passw0rd!"),
                 "application/x-www-form-urlencoded");
        QCOMPARE(answer.status, 400);

        // The base token gives a session once, and only with its own type.
        const auto exchange = [&](const char* flag) {
            const Json body = {
                {"deviceCode", "dev-web"}, {"flag", flag}, {"token", token.toStdString()}};
            return send("POST", service.apiHost() + "/brimsel/api/base/V2GetToken",
                        QByteArray::fromStdString(body.dump()));
        };
        // The first exchange uses the base token up, so the identical second request is refused
        // with 401.
        QCOMPARE(exchange("email").status, 200);
        QCOMPARE(exchange("email").status, 401);
    }

    // The control API plays the part of the user in the browser: it completes the sign-in whose
    // page was opened last, and the service then calls the listener.
    void controlCompletesTheLatestSignInThroughTheCallback() {
        ReferenceService service;
        QVERIFY(service.start());
        CallbackListener listener;
        QCOMPARE(send("GET", pageUrl(service, listener.scheme())).status, 200);
        // The listener lives in this thread, so it can take the callback only while events are
        // processed during this call.
        const auto done = service.completeSignIn({{"email", "bob@nuvro.test"}, {"type", "google"}});
        QVERIFY2(done, qPrintable(service.lastControlError()));
        QCOMPARE((*done)["status"], 200);
        QVERIFY(listener.requestLine.startsWith("GET /auth/callback?token="));
        // The space after "google" ends the request's address, so the type must be the last item
        // and nothing may follow it.
        QVERIFY(listener.requestLine.contains("&type=google "));

        // The first attempt is finished, so the page is opened again to give the control API a new
        // one to complete.
        QCOMPARE(send("GET", pageUrl(service, listener.scheme())).status, 200);
        QVERIFY(service.completeSignIn({{"omit", {"type"}}}));
        QVERIFY(listener.requestLine.startsWith("GET /auth/callback?token="));
        // The line left by the first sign-in did contain "type=", so this also proves that a
        // second callback arrived.
        QVERIFY(!listener.requestLine.contains("type="));
    }

    void channelChecksTheOpeningAndCarriesOfflineNotices() {
        ReferenceService service;
        QVERIFY(service.start());
        // This session is the one that the opening values below must agree with: its token, the
        // uuid of its user, and a text that begins with the e-mail address and ends with the
        // device code.
        const Session session = signIn(service, "alice@nuvro.test", "Passw0rd!", "dev-ws");
        QVERIFY(!session.token.isEmpty());
        const QString uuid = "6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01";
        const QString userIds = "alice@nuvro.test_1_10_dev-ws";

        // Opening is asynchronous, so callers can attach their signal spies after this returns
        // without missing anything. The socket has no parent; the caller takes ownership.
        const auto open = [&](const QString& token, const QString& userId, const QString& ids) {
            auto* socket = new QWebSocket;
            QNetworkRequest request(QUrl(service.wsUrl() + "?userIds=" + ids));
            request.setRawHeader("x-token", token.toUtf8());
            request.setRawHeader("x-user-id", userId.toUtf8());
            socket->open(request);
            return socket;
        };

        // Refused openings are closed at once and journaled with the reason.
        const QList<std::tuple<QString, QString, QString, QString>> refused = {
            {"not-a-token", uuid, userIds, "x-token is missing or not valid"},
            {session.token, "someone-else", userIds, "x-user-id does not belong to the session"},
            {session.token, uuid, "alice@nuvro.test_1_10_other-device",
             "userIds does not match the session"},
        };
        for (const auto& [token, userId, ids, reason] : refused) {
            // Remembers the journal's position, so that the search below does not find an opening
            // from an earlier round.
            const qint64 since = service.lastSeq();
            std::unique_ptr<QWebSocket> socket(open(token, userId, ids));
            QSignalSpy closed(socket.get(), &QWebSocket::disconnected);
            QVERIFY(closed.wait(10000));
            QCOMPARE(socket->closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
            Json opening;
            for (const Json& entry : service.journal(since)) {
                if (entry.value("event", "") == "websocket-open") {
                    opening = entry;
                }
            }
            // The default is true so that an entry without the member fails the check instead of
            // passing as refused.
            QCOMPARE(opening.value("accepted", true), false);
            QCOMPARE(QString::fromStdString(opening.value("reason", "")), reason);
        }

        // The same three values, now all correct, must be accepted.
        std::unique_ptr<QWebSocket> socket(open(session.token, uuid, userIds));
        QSignalSpy connected(socket.get(), &QWebSocket::connected);
        QVERIFY(connected.wait(10000));
        QSignalSpy messages(socket.get(), &QWebSocket::textMessageReceived);
        // The refused openings must not be left among the connections.
        QCOMPARE(service.webSocketConnections().size(), std::size_t(1));

        // The result is the number of connections the notice was sent to.
        QCOMPARE(service.pushWebSocket({{"deviceCode", "dev-ws"}, {"kind", "offline"}}), 1);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        // takeFirst() also empties the spy, so the wait for the next notice can again expect a
        // count of 1.
        QVERIFY(messages.takeFirst().at(0).toString().contains("4012"));

        // Removing the device elsewhere asks it for an acknowledgement.
        const Session other = signIn(service, "alice@nuvro.test", "Passw0rd!", "dev-other");
        qint64 deviceId = 0;
        // Kept in a variable because items() refers to the object it is called on, which must
        // outlive the loop.
        const Json state = service.state();
        for (const auto& [id, device] : state["devices"].items()) {
            if (device.value("code", "") == "dev-ws") {
                // The state lists devices under their ids as text, while the removal request takes
                // numbers, so the key is converted.
                deviceId = std::stoll(id);
            }
        }
        // The flag "xtoken" goes with a session token here, whereas the sign-in exchange above
        // sent a base token with the flag "password".
        const Json removal = {
            {"flag", "xtoken"}, {"token", other.token.toStdString()}, {"deviceIds", {deviceId}}};
        QCOMPARE(send("POST", service.apiHost() + "/brimsel/api/base/clientUser/V2Offline",
                      QByteArray::fromStdString(removal.dump()))
                     .status,
                 200);
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 10000);
        QVERIFY(messages.takeFirst().at(0).toString().contains("4011"));
        // The acknowledgement is sent by hand, since a bare socket stands where the client would
        // be.
        socket->sendTextMessage("{\"code\":4013}");
        // The lambda is called afresh at each retry and reads the whole journal again, because the
        // message reaches the service some time after it was sent.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const Json& entry : service.journal()) {
                    if (entry.value("event", "") == "websocket-message" &&
                        entry.value("text", "") == "{\"code\":4013}") {
                        return true;
                    }
                }
                return false;
            }(),
            10000);

        QSignalSpy closed(socket.get(), &QWebSocket::disconnected);
        QCOMPARE(service.closeWebSockets("dev-ws"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        // "Going away" tells a close ordered through the control API from a refused opening, which
        // ends with a policy violation.
        QCOMPARE(socket->closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    }
};

// The macro's application object is what the local event loops, the sockets and the signal spies
// depend on.
QTEST_GUILESS_MAIN(TestServiceSignInAndChannel)
#include "tst_service_sign_in_and_channel.moc"
