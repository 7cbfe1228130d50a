/*
 * Checks that one client runs at a time and that a later start passes its arguments on to it.
 * Instances pointed at the same runtime folder compete for one lock: acquire tells the winner,
 * handOver sends the loser's arguments, and the winner reports them through the activated signal.
 * Further tests cover picking URLs of the scheme out of arguments and bringing a hidden or
 * minimised window forward.
 */
#include "app/single_instance.h"
#include "app/window_front.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtConcurrent>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aLaterStartHandsItsArgumentsToTheFirst() {
        QTemporaryDir runtime;
        SingleInstance first(runtime.path());
        QVERIFY(first.acquire());
        QSignalSpy activated(&first, &SingleInstance::activated);

        SingleInstance later(runtime.path());
        QVERIFY(!later.acquire());
        const QStringList arguments = {"nuvroofficial://auth/callback?token=a&type=b", "-x"};
        // The later start blocks while the first one answers on this thread's event loop.
        QFuture<bool> handed =
            QtConcurrent::run([&later, arguments] { return later.handOver(arguments); });
        // Waiting here keeps this thread's event loop turning, which lets the first instance
        // answer; asking for the result at once would block both sides.
        QTRY_VERIFY(handed.isFinished());
        QVERIFY(handed.result());
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toStringList(), arguments);
    }

    void theLockIsFreeAgainOnceTheFirstHasEnded() {
        QTemporaryDir runtime;
        {
            // The inner scope ends the first instance, and its destructor must release the lock.
            SingleInstance first(runtime.path());
            QVERIFY(first.acquire());
        }
        SingleInstance next(runtime.path());
        QVERIFY(next.acquire());
    }

    void handingOverWithoutARunningClientFails() {
        QTemporaryDir runtime;
        SingleInstance later(runtime.path());
        // Nobody holds the lock or listens, so the call gives up and returns false; the short
        // limit keeps the test quick.
        QVERIFY(!later.handOver({"nuvroofficial://x"}, 300));
    }

    void onlyUrlsOfTheSchemeAreTaken() {
        // Kept are the first and third: the scheme name followed by a colon, in any letter case.
        // The name as a host, or with an extra x before the colon, does not count.
        const QStringList arguments = {"nuvroofficial://auth/callback?a=1", "--verbose",
                                       "NuvroOfficial:open", "http://nuvroofficial.example/",
                                       "nuvroofficialx://a"};
        QCOMPARE(SingleInstance::schemeUrls(arguments, "nuvroofficial"),
                 QStringList({"nuvroofficial://auth/callback?a=1", "NuvroOfficial:open"}));
    }

    void aHiddenOrMinimisedWindowComesForward() {
        QWidget window;
        window.show();
        window.hide();
        bringWindowToFront(&window);
        QVERIFY(window.isVisible());
        window.showMinimized();
        bringWindowToFront(&window);
        // Only the minimised flag is tested, since whether the window becomes active is up to the
        // desktop.
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
