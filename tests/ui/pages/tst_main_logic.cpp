/*
 * Drives MainLogic without a window: the coroutine given to its constructor must start in onReady
 * and report its end through lateStartFinished, while switchTab must end on tab 0 for the tested
 * indices outside 0 and 1.
 */
#include "ui/pages/main/main_logic.h"

#include <qcoro/qcorosignal.h>
#include <QSignalSpy>
#include <QTest>

namespace {
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};
}  // namespace

class TestMainLogic : public QObject {
    Q_OBJECT

private slots:
    void readyRunsTheLateStartAndWaitsForIt() {
        Gate gate;
        int runs = 0;
        MainLogic logic([&]() -> QCoro::Task<void> {
            ++runs;
            co_await qCoro(&gate, &Gate::opened);
        });
        QSignalSpy finished(&logic, &MainLogic::lateStartFinished);
        logic.onReady();
        // The coroutine has already reached its co_await when onReady returns, so no event loop
        // turn comes first.
        QCOMPARE(runs, 1);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        emit gate.opened();
        // wait() counts emissions that arrive while it runs, so the signal must come from the
        // event loop, not from inside the emit above.
        QVERIFY(finished.wait());
    }

    void switchTab_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::newRow("settings") << 1 << 1;
        QTest::newRow("home") << 0 << 0;
        QTest::newRow("no such tab") << 2 << 0;
        QTest::newRow("negative") << -1 << 0;
    }

    void switchTab() {
        QFETCH(int, index);
        QFETCH(int, shown);
        MainLogic logic;
        logic.switchTab(index);
        QCOMPARE(logic.state.tabIndex(), shown);
    }
};

QTEST_MAIN(TestMainLogic)
#include "tst_main_logic.moc"
