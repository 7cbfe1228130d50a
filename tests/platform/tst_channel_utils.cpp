/*
 * Drives ChannelUtils::onMethodCall, the entry point for calls by method name, and checks its
 * return value, the shared GlobalState and the log records. The first test makes a call before
 * ChannelUtils::init() and then installs the handler for the tests after it, so the order of the
 * slots matters. GlobalState is a singleton that keeps its values between tests, so tests set the
 * state they start from, while a fresh TempInstall gives each its own log to count.
 */
#include "global/global_state.h"
#include "platform/channel_utils.h"
#include "support/temp_install.h"

#include <QTest>

// Lets a ConnectState travel in a QVariant, which the test table's columns need.
Q_DECLARE_METATYPE(ConnectState)

class TestChannelUtils : public QObject {
    Q_OBJECT

    GlobalState& state() { return GlobalState::instance(); }

private slots:
    // Runs first: nothing is handled before start-up installs the handler.
    void callsBeforeInitAreRefused() {
        TempInstall install;
        state().connectState.set(ConnectState::connecting);
        // The same call is accepted in the first row of updateVpnStatus, so only the missing
        // handler can be the reason for the refusal.
        QVERIFY(!ChannelUtils::onMethodCall("updateVPNStatus", 2));
        QVERIFY(state().isConnecting());
        QVERIFY(install.logRecords().isEmpty());
        // The later tests rely on this line. A failed check above returns before it is reached and
        // makes them fail too.
        ChannelUtils::init();
    }

    void updateVpnStatus_data() {
        QTest::addColumn<ConnectState>("before");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<ConnectState>("after");

        QTest::newRow("2 while connecting")
            << ConnectState::connecting << QVariant(2) << true << ConnectState::connected;
        QTest::newRow("0 while connected")
            << ConnectState::connected << QVariant(0) << true << ConnectState::unConnected;
        QTest::newRow("0 while connecting")
            << ConnectState::connecting << QVariant(0) << true << ConnectState::unConnected;
        // The call is handled, yet the state stays: a rebuild takes the tunnel down on purpose,
        // and a 0 reported meanwhile must not end the connection.
        QTest::newRow("0 during a rebuild")
            << ConnectState::reloadConnect << QVariant(0) << true << ConnectState::reloadConnect;
        QTest::newRow("1 changes nothing")
            << ConnectState::connected << QVariant(1) << true << ConnectState::connected;
        QTest::newRow("64-bit number") << ConnectState::connecting << QVariant(qlonglong(2)) << true
                                       << ConnectState::connected;
        // QVariant could convert "2" to a number, so the handler has to check the type and not
        // just whether a conversion works.
        QTest::newRow("text is refused")
            << ConnectState::connecting << QVariant("2") << false << ConnectState::connecting;
        QTest::newRow("missing argument is refused")
            << ConnectState::connected << QVariant() << false << ConnectState::connected;
    }

    void updateVpnStatus() {
        QFETCH(ConnectState, before);
        QFETCH(QVariant, status);
        QFETCH(bool, handled);
        QFETCH(ConnectState, after);
        TempInstall install;
        state().connectState.set(before);

        QCOMPARE(ChannelUtils::onMethodCall("updateVPNStatus", status), handled);
        QCOMPARE(state().connectState().value, after.value);
        const QStringList records = install.logRecords();
        if (handled) {
            // A handled call is logged once even when it changes nothing, as with status 1; a
            // refused one leaves no record.
            QCOMPARE(records.size(), 1);
            QVERIFY2(records[0].endsWith("---收到连接状态更新的信息：" + status.toString()),
                     qPrintable(records[0]));
        } else {
            QVERIFY(records.isEmpty());
        }
    }

    void websocketOfflineSignsTheUserOut() {
        // Signs in first, so that the offline state seen below comes from the call.
        state().signState.set(SignState::signIn());
        QVERIFY(ChannelUtils::onMethodCall("websocketOffline"));
        QVERIFY(state().isOffline());
    }

    void nativeLogWritesANativeRecord() {
        TempInstall install;
        const QVariantMap record{{"level", "warning"},
                                 {"file", "VpnService.kt"},
                                 {"function", "onRevoke"},
                                 {"line", 42},
                                 {"message", "permission revoked"}};
        QVERIFY(ChannelUtils::onMethodCall("nativeLog", record));
        const QStringList records = install.logRecords();
        QCOMPARE(records.size(), 1);
        // The level is expected in capitals, then file, function and line joined as
        // VpnService.kt.onRevoke:42, two long dashes and the message.
        QVERIFY2(
            records[0].contains(" WARNING ") &&
                records[0].endsWith("VpnService.kt.onRevoke:42 \u2014\u2014 permission revoked"),
            qPrintable(records[0]));
    }

    void malformedCallsAreRefused_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("log without a map") << "nativeLog" << QVariant("permission revoked");
        QTest::newRow("unknown method") << "startConnect" << QVariant();
    }

    void malformedCallsAreRefused() {
        QFETCH(QString, method);
        QFETCH(QVariant, argument);
        TempInstall install;
        QVERIFY(!ChannelUtils::onMethodCall(method, argument));
        QVERIFY(install.logRecords().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelUtils)
#include "tst_channel_utils.moc"
