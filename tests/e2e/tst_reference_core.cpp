// The reference core on its own: what it accepts, what it refuses, the traffic it carries and
// how it ends.
#include "support/echo_server.h"
#include "support/private_namespace.h"
#include "support/reference_core.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <csignal>

namespace {

// The result holds this one variable and nothing from the test's own environment, because a
// default-constructed QProcessEnvironment starts empty.
QProcessEnvironment environmentWith(const QString& name, const QString& value) {
    QProcessEnvironment environment;
    environment.insert(name, value);
    return environment;
}

// A CONNECT tunnel through the proxy, with a hand-written request inside it. The echo server
// lives on this thread, so the exchange runs on the event loop rather than blocking it.
QByteArray postThroughTunnel(quint16 proxyPort, quint16 serverPort, const QByteArray& body) {
    QTcpSocket socket;
    // With a proxy set, QTcpSocket performs the CONNECT handshake itself, so the connected signal
    // below arrives only once the tunnel stands, and whatever is written after it travels inside.
    socket.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxyPort));
    QByteArray answer;
    bool closed = false;
    // The answer is complete once its Content-Length worth of body has arrived.
    const auto complete = [&answer] {
        // Both positions are looked up afresh on each call because the answer grows between calls.
        // A match beyond the end of the head is body text and does not count as the header.
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        const QByteArray lengthHeader = "content-length: ";
        const qsizetype at = answer.toLower().indexOf(lengthHeader);
        if (headEnd < 0 || at < 0 || at > headEnd) {
            return false;
        }
        const qsizetype lineEnd = answer.indexOf("\r\n", at);
        const qsizetype length =
            answer.mid(at + lengthHeader.size(), lineEnd - at - lengthHeader.size()).toLongLong();
        // The 4 is the blank line that ends the head. With the head ending at offset 60 and a
        // Content-Length of 5, the answer is complete from 60 + 4 + 5 = 69 bytes.
        return answer.size() - headEnd - 4 >= length;
    };
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write(
            "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
            "Content-Length: " +
            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    // Closing and failing both end the wait, so a refused tunnel does not use up the whole
    // timeout. Whatever arrived by then is returned, and the caller's size check tells a cut-off
    // answer from a full one.
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { closed = true; });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { closed = true; });
    socket.connectToHost("127.0.0.1", serverPort);
    // qWaitFor keeps processing events while it waits, which lets the echo server on this thread
    // answer. The text returned on timeout is 16 bytes long, so the caller's comparison with the
    // size of its body fails.
    if (!QTest::qWaitFor([&] { return closed || complete(); }, 15000)) {
        return "tunnel timed out";
    }
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}

// Sends raw bytes to the proxy and gives what comes back before it closes.
QByteArray exchangeRaw(quint16 proxyPort, const QByteArray& bytes) {
    // Blocking waits are fine here: the other end is the core, a separate process, and nothing on
    // this thread has to answer.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, proxyPort);
    if (!socket.waitForConnected(5000)) {
        return "no connection";
    }
    socket.write(bytes);
    QByteArray answer;
    // The loop ends when the proxy closes the connection or stays silent for three seconds. A
    // proxy that leaves the connection open therefore still yields its answer, only later.
    while (socket.waitForReadyRead(3000)) {
        answer += socket.readAll();
    }
    return answer;
}

QByteArray socksConnect(quint16 port, char command = 0x01) {
    return QByteArray("\x05\x01\x00", 3) + QByteArray("\x05", 1) + command +
           QByteArray("\x00\x01\x7f\x00\x00\x01", 6) + char(port >> 8) + char(port & 0xff);
}

}  // namespace

// Drives the core as a separate process: a test writes a configuration into a CoreProfile, starts
// the core on it and judges by exit code, log and traffic. The codes expected are 2 for a rejected
// configuration or no profile, 3 for a busy port, 4 for a failed adapter and 0 after a signal it
// obeys. The profile is declared before the CoreRun, so the process object is destroyed first.
class TestReferenceCore : public QObject {
    Q_OBJECT

private slots:
    void refusesABadConfiguration_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("keyLength");
        QTest::addColumn<QString>("reason");
        // Most rows damage one detail of this accepted configuration. The replacements match exact
        // bytes, so they depend on the compact spacing of proxyModeConfig(); if a pattern no
        // longer matched, the core would get a good configuration and the row would fail.
        // QByteArray(good) makes the copy that replace() changes in place.
        const QByteArray good = proxyModeConfig(7890);
        QTest::newRow("missing file") << QByteArray() << "16"
                                      << "does not exist";
        QTest::newRow("not JSON") << QByteArray("{\"mixed-port\": 7890") << "16"
                                  << "is not valid JSON";
        QTest::newRow("not an object") << QByteArray("[7890]") << "16"
                                       << "not a JSON object";
        QTest::newRow("port as text")
            << QByteArray(good).replace("\"mixed-port\":7890", "\"mixed-port\":\"7890\"") << "16"
            << "\"mixed-port\" must be a port number";
        // 70000 is still a JSON number but lies above 65535, the highest port.
        QTest::newRow("port out of range") << QByteArray(good).replace("7890", "70000") << "16"
                                           << "\"mixed-port\" must be a port number";
        QTest::newRow("proxy mode without port")
            << QByteArray(good).replace("\"mixed-port\":7890", "\"mixed-port\":null") << "16"
            << "proxy mode needs \"mixed-port\"";
        QTest::newRow("tun without enable")
            << QByteArray(good).replace(",\"enable\":false", "") << "16"
            << "\"tun\" has no \"enable\"";
        QTest::newRow("rule that is not text")
            << QByteArray(good).replace("[\"MATCH,smart\"]", "[1]") << "16"
            << "every element of \"rules\" must be text";
        QTest::newRow("unknown log level")
            << QByteArray(good).replace("\"info\"", "\"loud\"") << "16"
            << "not a known level";
        // The configuration is the good one here, so only the key can be the cause of the refusal.
        QTest::newRow("short password key") << good << "8"
                                            << "not a 16-character key";
    }
    void refusesABadConfiguration() {
        QFETCH(QByteArray, config);
        QFETCH(QString, keyLength);
        QFETCH(QString, reason);
        CoreProfile profile;
        // An empty config stands for the "missing file" row: nothing is written, and the core
        // finds no configuration in its profile.
        if (!config.isEmpty()) {
            profile.writeConfig(config);
        }
        // The key is the letter k repeated keyLength times, so "8" gives "kkkkkkkk".
        CoreRun core(profile.path(),
                     environmentWith("BRIMSEL_ENCRYPT_PWD_KEY", QString(keyLength.toInt(), 'k')));
        QCOMPARE(core.waitForExit(), 2);
        QVERIFY2(profile.logText().contains("ERROR configuration rejected: "), qPrintable(reason));
        QVERIFY2(profile.logText().contains(reason), qPrintable(profile.logText()));
    }

    void refusesToRunWithoutAProfile() {
        CoreProfile profile;
        QProcess core;
        // Everything but USERPROFILE is kept, so its absence is the one difference from the test's
        // own environment.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("USERPROFILE");
        core.setProcessEnvironment(environment);
        core.start(referenceCorePath());
        QVERIFY(core.waitForFinished(10000));
        QCOMPARE(core.exitCode(), 2);
        QVERIFY(core.readAllStandardError().contains("USERPROFILE is not set"));
    }

    void refusesABusyPort() {
        QTcpServer busy;
        // Port 0 lets the system pick a free port. The server holds it until the test ends, so the
        // core finds it taken.
        QVERIFY(busy.listen(QHostAddress::LocalHost, 0));
        CoreProfile profile;
        profile.writeConfig(proxyModeConfig(busy.serverPort()));
        CoreRun core(profile.path());
        QCOMPARE(core.waitForExit(), 3);
        QVERIFY(profile.logText().contains("cannot listen on 127.0.0.1:" +
                                           QString::number(busy.serverPort())));
    }

    void carriesTrafficIntact_data() {
        QTest::addColumn<QString>("route");
        QTest::newRow("HTTP request in absolute form") << "http";
        QTest::newRow("HTTP CONNECT tunnel") << "connect";
        QTest::newRow("SOCKS5 to a host name") << "socks5";
    }
    void carriesTrafficIntact() {
        QFETCH(QString, route);
        EchoServer server;
        QVERIFY(server.port() != 0);
        CoreProfile profile;
        const quint16 proxyPort = freeLoopbackPort();
        profile.writeConfig(proxyModeConfig(proxyPort));
        CoreRun core(profile.path());
        // The core opens its port some time after it starts; traffic sent before this log line
        // could be refused.
        QVERIFY2(profile.waitForLog("core running"), qPrintable(profile.logText()));

        // Half a megabyte cannot pass in a single packet, so the proxy has to forward it in many
        // pieces and keep their order.
        const QByteArray body = randomBytes(512 * 1024);
        QByteArray answer;
        if (route == "http") {
            answer =
                postThroughProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxyPort),
                                 server.echoUrl(), body);
        } else if (route == "connect") {
            answer = postThroughTunnel(proxyPort, server.port(), body);
        } else {
            answer =
                postThroughProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, "127.0.0.1", proxyPort),
                                 server.echoUrl("localhost"), body);
        }
        // Comparing sizes first reports a cut-off answer as two numbers. The contents are then
        // checked as a plain condition, which keeps the random bytes out of the failure message.
        QCOMPARE(answer.size(), body.size());
        QVERIFY(answer == body);
    }

    void answersRequestsItCannotCarry_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        // Nothing is expected to listen on this port, so connecting to it should be refused.
        const quint16 closed = freeLoopbackPort();
        QTest::newRow("HTTP origin form")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("CONNECT without port")
            << QByteArray("CONNECT 127.0.0.1 HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 400 ");
        QTest::newRow("CONNECT to a closed port")
            << QByteArray("CONNECT 127.0.0.1:" + QByteArray::number(closed) + " HTTP/1.1\r\n\r\n")
            << QByteArray("HTTP/1.1 502 ");
        // The greeting offers only method 2, user name and password; the expected ff means that no
        // offered method is acceptable.
        QTest::newRow("SOCKS5 with authentication only")
            << QByteArray("\x05\x01\x02", 3) << QByteArray("\x05\xff", 2);
        // The first two reply bytes accept the greeting, the next two answer the request: 07 is
        // "command not supported", and 05 in the next row is "connection refused".
        QTest::newRow("SOCKS5 BIND")
            << socksConnect(closed, 0x02) << QByteArray("\x05\x00\x05\x07", 4);
        QTest::newRow("SOCKS5 to a closed port")
            << socksConnect(closed) << QByteArray("\x05\x00\x05\x05", 4);
    }
    void answersRequestsItCannotCarry() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        CoreProfile profile;
        const quint16 proxyPort = freeLoopbackPort();
        profile.writeConfig(proxyModeConfig(proxyPort));
        CoreRun core(profile.path());
        QVERIFY(profile.waitForLog("core running"));
        const QByteArray answer = exchangeRaw(proxyPort, request);
        // Only the start is compared, since the rest of a reply may vary. The hex form keeps
        // binary SOCKS replies readable on failure.
        QVERIFY2(answer.startsWith(reply), answer.toHex().constData());
    }

    void endsCleanlyOnSigint() {
        CoreProfile profile;
        const quint16 proxyPort = freeLoopbackPort();
        profile.writeConfig(proxyModeConfig(proxyPort));
        CoreRun core(profile.path());
        QVERIFY(profile.waitForLog("core running"));
        core.signal(SIGINT);
        QCOMPARE(core.waitForExit(2000), 0);
        QVERIFY(profile.logText().contains("received SIGINT, stopping"));
        // A clean end also frees the port: a new connection to it must fail.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, proxyPort);
        QVERIFY(!probe.waitForConnected(1000));
    }

    // The switches are set through the environment, one per run. Each run has its own scope so
    // that its CoreRun is gone before the next one uses the same profile and port.
    void testSwitches() {
        CoreProfile profile;
        profile.writeConfig(proxyModeConfig(freeLoopbackPort()));
        {
            CoreRun core(profile.path(), environmentWith("NUVRO_CORE_TEST_EXIT_CODE", "7"));
            QCOMPARE(core.waitForExit(), 7);
        }
        {
            CoreRun core(profile.path(), environmentWith("NUVRO_CORE_TEST_CRASH_AFTER_MS", "300"));
            QVERIFY(profile.waitForLog("core running"));
            // waitForExit() gives -1 for a process that crashed, which keeps a crash apart from an
            // ordinary exit code.
            QCOMPARE(core.waitForExit(), -1);
            QVERIFY(profile.logText().contains("test switch: crashing now"));
        }
        {
            CoreRun core(profile.path(), environmentWith("NUVRO_CORE_TEST_IGNORE_SIGINT", "1"));
            // The signal must not be sent before the core reports that it ignores it, or it could
            // end the process early.
            QVERIFY(profile.waitForLog("test switch: ignoring the console interrupt"));
            core.signal(SIGINT);
            // Here -2 means still running when the second is over. SIGTERM is not covered by the
            // switch and ends the core normally.
            QCOMPARE(core.waitForExit(1000), -2);
            core.signal(SIGTERM);
            QCOMPARE(core.waitForExit(), 0);
        }
    }

    void createsItsAdapterInTunMode() {
        NUVRO_REQUIRE_PRIVATE_NAMESPACE();
        CoreProfile profile;
        profile.writeConfig(tunModeConfig(freeLoopbackPort()));
        CoreRun core(profile.path());
        QVERIFY2(profile.waitForLog("core running"), qPrintable(profile.logText()));
        const QNetworkInterface adapter = QNetworkInterface::interfaceFromName("nuvro0");
        QVERIFY(adapter.isValid());
        QVERIFY(adapter.flags().testFlag(QNetworkInterface::IsUp));
        QVERIFY(adapter.allAddresses().contains(QHostAddress("198.18.0.1")));

        core.signal(SIGINT);
        QCOMPARE(core.waitForExit(2000), 0);
        // The adapter has to disappear with the core, or a later test would find a leftover
        // nuvro0.
        QVERIFY(!QNetworkInterface::interfaceFromName("nuvro0").isValid());
    }

    // A core installed without its capability says so, with the remedy, instead of a bare
    // "Operation not permitted".
    void saysWhatIsMissingWithoutThePermission() {
        NUVRO_REQUIRE_PRIVATE_NAMESPACE();
        CoreProfile profile;
        profile.writeConfig(tunModeConfig(freeLoopbackPort()));
        // Once CAP_NET_ADMIN is dropped from the bounding set, a program executed afterwards
        // cannot gain it, neither from its file capabilities nor by running as root.
        CoreRun core(profile.path(), {}, [] { prctl(PR_CAPBSET_DROP, CAP_NET_ADMIN, 0, 0, 0); });
        QCOMPARE(core.waitForExit(), 4);
        QVERIFY2(profile.logText().contains(
                     "TUN mode failed: cannot create the adapter nuvro0: this core lacks the "
                     "permission to manage network adapters (CAP_NET_ADMIN); the package grants "
                     "it when it is installed, or run \"setcap cap_net_admin+ep " +
                     QFileInfo(referenceCorePath()).canonicalFilePath() + "\" as root"),
                 qPrintable(profile.logText()));
        // The failed start must leave no adapter behind.
        QVERIFY(!QNetworkInterface::interfaceFromName("nuvro0").isValid());
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestReferenceCore>(argc, argv);
}
#include "tst_reference_core.moc"
