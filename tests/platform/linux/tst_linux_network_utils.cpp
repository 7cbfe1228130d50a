// Reacting to network changes when the core's adapter is not there (the adapter itself is
// covered end to end inside a network namespace).
#include "global/global_state.h"
#include "platform/linux/linux_network_adapter_utils.h"
#include "platform/linux/linux_network_utils.h"
#include "support/temp_install.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// The records written by the change handling, without the notes of its set-up.
QStringList changeRecords(const TempInstall& install) {
    QStringList records;
    for (const QString& record : install.logRecords()) {
        // Drops only what precedes the first "---". A message with a separator of its own, such as
        // "取消定时任务---" and a time, stays whole.
        const QString message = record.section("---", 1);
        if (!message.startsWith("no network information backend") &&
            !message.startsWith("network links cannot be followed")) {
            records << message;
        }
    }
    return records;
}

}  // namespace

class TestLinuxNetworkUtils : public QObject {
    Q_OBJECT

private slots:
    void aChangeWithoutTheCoreAdapterOnlyLogs() {
        TempInstall install;
        GlobalState::instance().connectState.set(ConnectState::connecting);
        LinuxNetworkAdapterUtils::refreshDns();
        QCOMPARE(changeRecords(install), QStringList{"适配器index：null"});
        QVERIFY(GlobalState::instance().isConnecting());
        // The state is a process-wide singleton, so it is put back for the tests that follow.
        GlobalState::instance().connectState.set(ConnectState::unConnected);
    }

    void changesRestartTheSettleTimer() {
        TempInstall install;
        LinuxNetworkUtils listener(nullptr, 100ms);
        const QString kind = LinuxNetworkUtils::connectivityName();
        // The kind depends on the machine running the test, so any of the four is accepted and
        // then expected in the records.
        QVERIFY(QStringList({"wifi", "ethernet", "other", "none"}).contains(kind));

        listener.onNetworkChanged();
        listener.onNetworkChanged();
        // Two changes write two records each. The second also cancels the timer started by the
        // first, and the one timer left writes its result and its run: 2 + 2 + 1 + 2 = 7.
        QTRY_VERIFY(changeRecords(install).size() == 7);
        const QStringList records = changeRecords(install);
        // Matches three or six digits after the seconds.
        const QString time = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?)";
        const QStringList expected = {
            "网络发生变化：" + kind + "---" + time,
            "适配器index：null",
            "网络发生变化：" + kind + "---" + time,
            "适配器index：null",
            "取消定时任务---" + time,
            "curConnectivityResult----" + kind,
            "定时任务执行---" + time,
        };
        for (int i = 0; i < expected.size(); ++i) {
            // The patterns are anchored to cover the whole record. The kind can go in unescaped
            // because it is one of four plain words, and the index is in range because seven
            // records were awaited.
            QVERIFY2(QRegularExpression("^" + expected[i] + "$").match(records[i]).hasMatch(),
                     qPrintable(records[i]));
        }
    }
};

QTEST_GUILESS_MAIN(TestLinuxNetworkUtils)
#include "tst_linux_network_utils.moc"
