/*
 * Checks the port and VPN queries of NetworkUtils against real sockets and the system's own
 * network interfaces. A listening QTcpServer plays the part of a port in use. Random drawing can
 * be replaced by a function returning chosen offsets, which are added to kFirstPort to give the
 * port to try.
 */
#include "platform/network_utils.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTest>

namespace {

bool portEnabled(int port) {
    return QCoro::waitFor(NetworkUtils::checkPortEnable(port));
}

// Without a draw function the choice is left to the random drawing of NetworkUtils.
QList<int> availablePorts(int count, NetworkUtils::PortDraw draw = {}) {
    return QCoro::waitFor(NetworkUtils::getAvailablePorts(count, std::move(draw)));
}

// A port in the drawing range that is free right now.
int freePortInRange() {
    // The port is probed, not reserved. Until somebody listens on it, a second call can return the
    // same one.
    for (int port = NetworkUtils::kFirstPort + 1234;; ++port) {
        if (portEnabled(port)) {
            return port;
        }
    }
}

}  // namespace

class TestNetworkUtils : public QObject {
    Q_OBJECT

private slots:
    void portOutsideTheTcpRangeIsNeverEnabled_data() {
        QTest::addColumn<int>("port");
        QTest::newRow("zero, which would let the system choose") << 0;
        QTest::newRow("negative") << -1;
        QTest::newRow("above 65535") << 65536;
        // 65616 cut to 16 bits is 80, so the range has to be checked before the number is narrowed
        // to a port.
        QTest::newRow("wrapping to a low port") << 65536 + 80;
    }

    void portOutsideTheTcpRangeIsNeverEnabled() {
        QFETCH(int, port);
        QVERIFY(!portEnabled(port));
    }

    void busyPortIsNotEnabled_data() {
        QTest::addColumn<QHostAddress>("listener");
        QTest::newRow("listening on the loopback") << QHostAddress(QHostAddress::LocalHost);
        QTest::newRow("listening on every address") << QHostAddress(QHostAddress::AnyIPv4);
    }

    void busyPortIsNotEnabled() {
        QFETCH(QHostAddress, listener);
        QTcpServer busy;
        // Port 0 lets the system pick a free port, so the test cannot clash with one already in
        // use.
        QVERIFY(busy.listen(listener, 0));
        QVERIFY(!portEnabled(busy.serverPort()));
        // Free again once the listener is gone; the test itself must not keep it.
        const int port = busy.serverPort();
        // The number was saved first because a closed server reports port 0.
        busy.close();
        QVERIFY(portEnabled(port));
        // Asking twice shows that the first probe did not leave the port bound.
        QVERIFY(portEnabled(port));
    }

    void randomPortsStayInTheRange() {
        const QList<int> ports = availablePorts(300);
        QCOMPARE(ports.size(), 300);
        for (int port : ports) {
            QVERIFY2(port >= 10000 && port <= 39998, qPrintable(QString::number(port)));
        }
    }

    void busyDrawsAreSkippedAndRepeatsKept() {
        QTcpServer busy;
        QVERIFY(busy.listen(QHostAddress::LocalHost, freePortInRange()));
        // busy is already listening, so this search has to end at a different port.
        const int free = freePortInRange();
        QList<int> draws = {busy.serverPort() - NetworkUtils::kFirstPort,
                            free - NetworkUtils::kFirstPort, free - NetworkUtils::kFirstPort};
        // Three draws serve two ports: the busy one is refused, then the free one is accepted
        // twice. An empty list afterwards shows that exactly three were used.
        QCOMPARE(availablePorts(2, [&] { return draws.takeFirst(); }), QList<int>({free, free}));
        QVERIFY(draws.isEmpty());
    }

    void loopbackThatRefusesEverythingEndsTheSearch() {
        TempInstall install;
        QTcpServer busy;
        QVERIFY(busy.listen(QHostAddress::LocalHost, freePortInRange()));
        int draws = 0;
        // The same busy port comes up on every draw, so no try can succeed. The search must give
        // up after kMaxRefusalsInARow refusals and return no ports instead of running on.
        const int busyDraw = busy.serverPort() - NetworkUtils::kFirstPort;
        QVERIFY(availablePorts(1, [&] {
                    ++draws;
                    return busyDraw;
                }).isEmpty());
        QCOMPARE(draws, NetworkUtils::kMaxRefusalsInARow);
        QVERIFY(install.logRecords().last().endsWith(
            "---no free local port found, the loopback refuses"));
    }

    void otherVpnByAdapterName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("active");
        QTest::newRow("fragment inside a name") << QStringList{"eth0", "My OpenVPN Link"} << true;
        // Upper and lower case matter: "openvpn0" does not contain "OpenVPN".
        QTest::newRow("same word, other case") << QStringList{"eth0", "openvpn0"} << false;
        QTest::newRow("no match") << QStringList{"lo", "eth0", "nuvro0"} << false;
        QTest::newRow("no interfaces") << QStringList{} << false;
    }
    void otherVpnByAdapterName() {
        QFETCH(QStringList, names);
        QFETCH(bool, active);
        QCOMPARE(NetworkUtils::anyNameContains(names, {"OpenVPN", "TAP-Windows", "Wintun"}),
                 active);
    }

    void otherVpnAmongTheSystemsInterfaces() {
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        QVERIFY(!interfaces.isEmpty());
        const QString name = interfaces.first().name();
        // A full interface name is also a fragment of itself, so a name taken from this system
        // must be found.
        QVERIFY(QCoro::waitFor(NetworkUtils::isVpnActive({name})));
        QVERIFY(!QCoro::waitFor(NetworkUtils::isVpnActive({name.toUpper() + "-no-such"})));
    }
};

QTEST_GUILESS_MAIN(TestNetworkUtils)
#include "tst_network_utils.moc"
