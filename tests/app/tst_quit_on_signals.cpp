// SIGTERM and SIGINT run the program's own quit once; a second signal while it is under way
// leaves the event loop at once.
#include "app/quit_on_signals.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <csignal>

class TestQuitOnSignals : public QObject {
    Q_OBJECT

private slots:
    void theFirstSignalQuitsTheProgramsWay_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void theFirstSignalQuitsTheProgramsWay() {
        QFETCH(int, signal);
        int quits = 0;
        QuitOnSignals watch([&quits] {
            ++quits;
            QuitOnSignals::endEventLoop();
        });
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(quits, 1);
    }

    void aSecondSignalEndsTheLoopAtOnce() {
        int quits = 0;
        // A quit that never finishes, as one stuck on a core that does not stop.
        QuitOnSignals watch([&quits] { ++quits; });
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTimer::singleShot(50, [] { std::raise(SIGTERM); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(quits, 1);
    }
};

QTEST_GUILESS_MAIN(TestQuitOnSignals)
#include "tst_quit_on_signals.moc"
