// The core watch's reports, driven by a scripted sequence of process lookups.
#include "platform/linux/core_watch.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <deque>

namespace {

using namespace std::chrono_literals;

ProcessLookup alive() {
    return {false, {}, 100};
}
// A lookup that worked but found no process: pid -1 with the failure flag clear. failed() carries
// the same pid, so only the flag tells absence from error.
ProcessLookup gone() {
    return {false, {}, -1};
}
ProcessLookup failed() {
    return {true, "unreadable", -1};
}

// Hands out the scripted lookups in order, then "alive" forever; counts the looks.
class Script {
public:
    explicit Script(std::deque<ProcessLookup> steps) : steps_(std::move(steps)) {}
    CoreWatch::Lookup lookup() {
        // The lambda captures this, so a Script must outlive the watch that calls it; each test
        // declares its script before the watch for that reason.
        return [this] {
            // The watch is a QThread, so the lock keeps looks(), called by the test, from reading
            // the counter while a lookup changes it.
            const QMutexLocker lock(&mutex_);
            ++looks_;
            if (steps_.empty()) {
                return alive();
            }
            const ProcessLookup next = steps_.front();
            steps_.pop_front();
            return next;
        };
    }
    int looks() {
        const QMutexLocker lock(&mutex_);
        return looks_;
    }

private:
    QMutex mutex_;
    std::deque<ProcessLookup> steps_;
    int looks_ = 0;
};

}  // namespace

class TestCoreWatch : public QObject {
    Q_OBJECT

private slots:
    void reportsUntilTheCoreIsGone() {
        Script script({alive(), alive(), gone()});
        CoreWatch watch(script.lookup(), 10ms);
        QSignalSpy reports(&watch, &CoreWatch::reported);
        QSignalSpy finished(&watch, &QThread::finished);
        watch.start();
        QVERIFY(finished.wait(5000));
        QTRY_COMPARE(reports.size(), 3);
        QCOMPARE(reports[0][0].toBool(), true);
        QCOMPARE(reports[1][0].toBool(), true);
        QCOMPARE(reports[2][0].toBool(), false);
        // Exactly one look per scripted step: a fourth would mean the watch went on after the core
        // was gone.
        QCOMPARE(script.looks(), 3);
    }

    void aCoreThatNeverStartedIsReportedByTheFirstLook() {
        Script script({gone()});
        // With an hour between looks, a report within QTRY_COMPARE's default five seconds must
        // come from an immediate look, and the wait below succeeds only if that look also ends the
        // thread.
        CoreWatch watch(script.lookup(), 1h);
        QSignalSpy reports(&watch, &CoreWatch::reported);
        watch.start();
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0][0].toBool(), false);
        QVERIFY(watch.wait(5000));
    }

    void aFailedLookIsNoReportAndTheWatchGoesOn() {
        Script script({failed(), failed(), gone()});
        CoreWatch watch(script.lookup(), 10ms);
        QSignalSpy reports(&watch, &CoreWatch::reported);
        QSignalSpy failures(&watch, &CoreWatch::lookupFailed);
        watch.start();
        QVERIFY(watch.wait(5000));
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports[0][0].toBool(), false);
        QCOMPARE(failures.size(), 2);
        QCOMPARE(failures[0][0].toString(), QString("unreadable"));
    }

    void endsPromptlyWhenItsOwnerGoes() {
        Script script({});
        auto watch = std::make_unique<CoreWatch>(script.lookup(), 1h);
        QSignalSpy reports(watch.get(), &CoreWatch::reported);
        watch->start();
        // Waiting for the first report makes sure reset() meets a watch that is past its first
        // look, with an hour to go until the next.
        QTRY_COMPARE(reports.size(), 1);
        QElapsedTimer clock;
        clock.start();
        watch.reset();
        QVERIFY(clock.elapsed() < 1000);
    }
};

QTEST_GUILESS_MAIN(TestCoreWatch)
#include "tst_core_watch.moc"
