/*
 * Runs LoginCallbackListener over real loopback sockets, with a C++ callback standing in for the
 * browser. A test picks a port with freePort(), passes it to authenticate() inside the callback
 * address, and QCoro::waitFor spins the event loop until a result is there, so the simulated
 * browser and the listener are served by one thread. The cases cover the page sent back, addresses
 * that are refused, waits that end without a callback, a second attempt on the same listener,
 * unrelated traffic and ports held by another server.
 */
#include "account/login_callback_listener.h"
#include "config/app_config.h"
#include "platform/network_utils.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A port free on both loopback addresses.
quint16 freePort() {
    for (;;) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        QTcpServer ipv6;
        if (ipv6.listen(QHostAddress::LocalHostIPv6, probe.serverPort()) ||
            ipv6.serverError() == QAbstractSocket::SocketAddressNotAvailableError) {
            // Both servers are destroyed on return, which closes them. The number is therefore
            // free for the listener to bind, not reserved for it.
            return probe.serverPort();
        }
    }
}

QString schemeFor(quint16 port) {
    return "http://localhost:" + QString::number(port);
}

// A browser that opens the given callback path on the listener once the page is "shown".
struct Browser {
    QNetworkAccessManager network;
    QString pageUrl;
    // Null until the callback path has been requested, which somethingElseDoesNotEndTheWait uses
    // to see whether the browser has already come back. The network manager owns the reply, so the
    // pointer is usable as long as this struct lives.
    QPointer<QNetworkReply> reply;

    LoginCallbackListener::OpenBrowser comingBackTo(quint16 port, const QString& path) {
        // The lambda captures this, so the Browser has to outlive the listener that holds it; the
        // tests declare it first.
        return [this, port, path](const QUrl& url) {
            pageUrl = url.toString(QUrl::FullyEncoded);
            // get() just starts the request. It proceeds while the event loop runs, so the opener
            // can return true at once and the listener answers while it is waiting.
            reply = network.get(QNetworkRequest(QUrl(schemeFor(port) + path)));
            return true;
        };
    }
};

// Reading takes the body out of the reply, so a second call would return nothing; the caller keeps
// the text in a variable.
QString page(QNetworkReply* reply) {
    return QString::fromUtf8(reply->readAll());
}

}  // namespace

class TestLoginCallbackListener : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        AppConfig::instance().environment.signInPageUrl = "https://account.example/signin";
    }

    // The presence of both parameters decides, not their content: "token=&type=" still gets the
    // success page, while leaving out either name gets the blocked one.
    void theFirstRequestIsAnsweredAndIsTheResult_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("success");
        QTest::newRow("callback") << "/auth/callback?token=a%2Bb&type=google" << true;
        QTest::newRow("empty values") << "/auth/callback?token=&type=" << true;
        QTest::newRow("no type") << "/auth/callback?token=abc" << false;
        QTest::newRow("no token") << "/auth/callback?type=google" << false;
    }

    // The rows with a missing parameter also end the wait with a callback; the success column
    // selects just the page that the browser must receive.
    void theFirstRequestIsAnsweredAndIsTheResult() {
        QFETCH(QString, path);
        QFETCH(bool, success);
        const quint16 port = freePort();
        Browser browser;
        LoginCallbackListener listener(browser.comingBackTo(port, path));
        QSignalSpy toFront(&listener, &LoginCallbackListener::callbackReceived);

        const auto result = QCoro::waitFor(
            listener.authenticate("https://account.example/signin?code=a%2Fb", schemeFor(port)));
        QCOMPARE(browser.pageUrl, QString("https://account.example/signin?code=a%2Fb"));
        QVERIFY(result.callback);
        // The expected values are parsed from the raw path, so the comparison shows that the
        // result matches the target the browser asked for. It doesn't test the parsing itself.
        const SignInCallback expected = SignInCallback::fromTarget(path.toUtf8());
        QCOMPARE(result.callback->path, expected.path);
        QCOMPARE(result.callback->token, expected.token);
        QCOMPARE(result.callback->type, expected.type);
        QCOMPARE(toFront.size(), 1);

        // The result can be ready before the client side has read the whole answer, so the reply
        // is polled until it has finished.
        QTRY_VERIFY(browser.reply && browser.reply->isFinished());
        QCOMPARE(browser.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(browser.reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QString("text/html"));
        const QString html = page(browser.reply);
        QVERIFY(html.contains("<title>Document</title>"));
        QVERIFY(html.contains("data:image/png;base64,iVBOR"));
        if (success) {
            QVERIFY(html.contains("Success!"));
            QVERIFY(html.contains("Login is successful, you can close this page!"));
            QVERIFY(html.contains("src=\"https://account.example/logo.png\""));
        } else {
            QVERIFY(html.contains("Sign in blocked!"));
            QVERIFY(html.contains(">Zelto<"));
        }

        // One request only: the port is closed again.
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        // A refused connection makes waitForConnected return false. The 2000 ms limit the wait
        // where the refusal is slow to arrive.
        QVERIFY(!late.waitForConnected(2000));
    }

    // The first three rows break one part of the address each: the protocol, the host and the
    // port. In the last one "localhost" stands where a URL has its scheme, so there is no host at
    // all.
    void onlyALoopbackHttpCallbackIsAccepted_data() {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("https") << "https://localhost:23456";
        QTest::newRow("other host") << "http://example.com:23456";
        QTest::newRow("no port") << "http://localhost";
        QTest::newRow("not a url") << "localhost:23456";
    }

    void onlyALoopbackHttpCallbackIsAccepted() {
        QFETCH(QString, scheme);
        bool opened = false;
        // The assignment records the call and also returns true, as an opener that succeeded
        // would. The flag must stay false, which shows that the address is checked before a page
        // is opened.
        LoginCallbackListener listener([&opened](const QUrl&) { return opened = true; });
        const auto result = QCoro::waitFor(listener.authenticate("https://x/signin", scheme));
        QVERIFY(!result.callback);
        QCOMPARE(result.errorMessage,
                 QString("Callback url scheme must start with http://localhost:{port}"));
        QVERIFY(!opened);
    }

    void aBrowserThatNeverComesBackEndsTheWait_data() {
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("time-out") << true << 300;
        // Without a browser the wait ends at once, not after the time-out.
        QTest::newRow("no browser") << false << 60 * 60 * 1000;
    }

    void aBrowserThatNeverComesBackEndsTheWait() {
        QFETCH(bool, browserOpens);
        QFETCH(int, timeoutMs);
        const quint16 port = freePort();
        LoginCallbackListener listener([browserOpens](const QUrl&) { return browserOpens; });
        // One hour, 3,600,000 ms, is set in the second row, so that row can finish quickly only if
        // the opener's false ends the wait by itself.
        listener.setTimeoutMs(timeoutMs);
        QSignalSpy toFront(&listener, &LoginCallbackListener::callbackReceived);
        const auto result = QCoro::waitFor(listener.authenticate("https://x/", schemeFor(port)));
        QVERIFY(!result.callback);
        QCOMPARE(result.errorCode, QString("CANCELED"));
        QCOMPARE(result.errorMessage, QString("User canceled login"));
        QCOMPARE(toFront.size(), 0);
        // Being able to listen on the port again shows that the listener has released it,
        // whichever way the wait ended.
        QTcpServer again;
        QVERIFY(again.listen(QHostAddress::LocalHost, port));
    }

    void aNewAttemptEndsTheOneBefore() {
        const quint16 firstPort = freePort();
        const quint16 secondPort = freePort();
        LoginCallbackListener listener([](const QUrl&) { return true; });
        std::optional<LoginCallbackListener::Result> first;
        // QCoro::connect starts the attempt without blocking. With waitFor the second attempt
        // couldn't begin while the first is still waiting, which is the situation tested here.
        QCoro::connect(listener.authenticate("https://x/", schemeFor(firstPort)), &listener,
                       [&first](LoginCallbackListener::Result r) { first = std::move(r); });
        std::optional<LoginCallbackListener::Result> second;
        QCoro::connect(listener.authenticate("https://x/", schemeFor(secondPort)), &listener,
                       [&second](LoginCallbackListener::Result r) { second = std::move(r); });
        QTRY_VERIFY(first.has_value());
        QCOMPARE(first->errorCode, QString("CANCELED"));
        QTcpSocket old;
        old.connectToHost(QHostAddress::LocalHost, firstPort);
        QVERIFY(!old.waitForConnected(2000));

        // The first port is closed by now, but the second attempt must still be waiting, so a
        // callback on its port has to complete it with the values t and e.
        QNetworkAccessManager network;
        const QString callback = schemeFor(secondPort) + "/auth/callback?token=t&type=e";
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(callback))));
        QTRY_VERIFY(second.has_value());
        QCOMPARE(second->callback->token, std::optional<QString>("t"));
        QCOMPARE(second->callback->type, std::optional<QString>("e"));
    }

    // Only a GET of the callback path ends the wait; anything else on the port is answered and
    // the browser can still come back, on either loopback address.
    void somethingElseDoesNotEndTheWait_data() {
        // Input that isn't HTTP is expected to get 400, and a well-formed request that isn't a GET
        // of the callback path gets 404.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("overIpv6");
        QTest::newRow("not a request")
            << QByteArray("hello there\r\n\r\n") << QByteArray("400") << false;
        QTest::newRow("a POST of the callback")
            << QByteArray(
                   "POST /auth/callback?token=x&type=y HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
            << QByteArray("404") << false;
        QTest::newRow("the site icon")
            << QByteArray("GET /favicon.ico HTTP/1.1\r\n\r\n") << QByteArray("404") << false;
        QTest::newRow("a probe over IPv6")
            << QByteArray("GET / HTTP/1.1\r\n\r\n") << QByteArray("404") << true;
    }
    void somethingElseDoesNotEndTheWait() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QFETCH(bool, overIpv6);
        const quint16 port = freePort();
        QTcpSocket stray;
        Browser browser;
        const auto browserComesBack = browser.comingBackTo(port, "/auth/callback?token=t&type=e");
        QByteArray strayAnswer;
        // The stray connection is answered first; only then does the browser come back.
        connect(&stray, &QTcpSocket::readyRead, this, [&] {
            // The answer may arrive in pieces, so it is appended. The null check makes the browser
            // come back once, however often readyRead fires.
            strayAnswer += stray.readAll();
            if (!browser.reply) {
                browserComesBack(QUrl("https://x/"));
            }
        });
        LoginCallbackListener listener([&](const QUrl&) {
            stray.connectToHost(overIpv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost,
                                port);
            // The socket is still connecting here. QTcpSocket buffers the bytes and sends them
            // once the connection stands.
            stray.write(request);
            return true;
        });
        const auto result = QCoro::waitFor(listener.authenticate("https://x/", schemeFor(port)));
        QVERIFY(strayAnswer.startsWith("HTTP/1.1 " + status));
        QCOMPARE(result.callback->path, QString("/auth/callback"));
        QCOMPARE(result.callback->token, std::optional<QString>("t"));
    }

    // Another program that holds the port on one loopback address would receive the browser
    // when "localhost" resolves there: such a port is not used.
    void aPortTakenOnEitherLoopbackIsRefused_data() {
        QTest::addColumn<QHostAddress>("taken");
        QTest::newRow("IPv4") << QHostAddress(QHostAddress::LocalHost);
        QTest::newRow("IPv6") << QHostAddress(QHostAddress::LocalHostIPv6);
    }
    void aPortTakenOnEitherLoopbackIsRefused() {
        QFETCH(QHostAddress, taken);
        const quint16 port = freePort();
        QTcpServer other;
        if (!other.listen(taken, port)) {
            // freePort() accepts a machine without IPv6, where this listen() fails. Skipping keeps
            // that from counting as a failure of the listener.
            QSKIP("this machine has no such loopback address");
        }
        bool opened = false;
        LoginCallbackListener listener([&opened](const QUrl&) { return opened = true; });
        const auto result = QCoro::waitFor(listener.authenticate("https://x/", schemeFor(port)));
        QVERIFY(!result.callback);
        QCOMPARE(result.errorCode, QString("CANCELED"));
        QVERIFY(!opened);
        // The port check in NetworkUtils must agree with the listener: one occupied loopback
        // address makes the port unavailable, even though the other is free.
        QVERIFY(!QCoro::waitFor(NetworkUtils::checkPortEnable(port)));
    }
};

QTEST_MAIN(TestLoginCallbackListener)
#include "tst_login_callback_listener.moc"
