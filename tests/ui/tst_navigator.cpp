/*
 * Runs the navigator against a small route table whose controllers write each step of their life
 * into one journal, so that a test can compare the exact order of opening, closing and deletion.
 * Some effects are immediate and others wait: results and the ready step need processEvents, and
 * the deletion of a closed controller needs flushDeletes. A test therefore checks the journal or
 * the result both before and after letting those events run.
 */
#include "support/temp_install.h"
#include "ui/router/navigator.h"

#include <qcoro/qcorotask.h>
#include <QSignalSpy>
#include <QTest>

namespace {
// A controller that writes its life into a shared journal.
class ProbeLogic : public PageLogic {
    Q_OBJECT
public:
    // The journal is held by reference and written to even from the destructor, so it must outlive
    // every controller. It is a member of the test object, while the navigators are locals of the
    // tests.
    ProbeLogic(QString name, QStringList& journal) : name_(std::move(name)), journal_(journal) {}
    ~ProbeLogic() override { journal_ << name_ + ":deleted"; }
    // Without an "id" argument the value is empty, and the entry ends in a space, as in
    // "/main:init ".
    void onInit() override { journal_ << name_ + ":init " + arguments().value("id").toString(); }
    void onReady() override { journal_ << name_ + ":ready"; }
    void onClose() override { journal_ << name_ + ":close"; }

private:
    QString name_;
    QStringList& journal_;
};

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private:
    QStringList journal;

    // Builds a fresh table for each navigator. The name is captured as a pointer, which stays
    // valid because it points to a string literal. The page itself is an empty widget, since only
    // the controllers matter here.
    QList<GetPage> routes() {
        QList<GetPage> table;
        for (const char* name : {"/main", "/a", "/b", "/c"}) {
            table.append({name, [this, name] { return new ProbeLogic(name, journal); },
                          [](PageLogic&) { return new QWidget; }});
        }
        return table;
    }

    // Opens `name` and records the result it completes with.
    struct Awaited {
        // Kept apart from the value because a route closed without a result completes with an
        // invalid QVariant, which looks the same as nothing having arrived yet.
        bool done = false;
        QVariant value;
    };
    // The result is written through a reference when the route closes, so the Awaited object must
    // still exist then. Tests declare it before the events that deliver the result are processed.
    void await(Navigator& navigator, const QString& name, Awaited& into) {
        QCoro::connect(navigator.toNamed(name), this, [&into](const QVariant& value) {
            into.done = true;
            into.value = value;
        });
    }

private slots:
    void init() { journal.clear(); }

    void lifecycleOfARoute() {
        Navigator navigator(routes());
        navigator.push("/main");
        navigator.push("/a", {{"id", "7"}});
        // onInit has run for both routes by the time push returns, whereas onReady waits for the
        // event loop. The check after processEvents skips these first two entries.
        QCOMPARE(journal, QStringList({"/main:init ", "/a:init 7"}));
        QCoreApplication::processEvents();
        QCOMPARE(journal.mid(2), QStringList({"/main:ready", "/a:ready"}));

        journal.clear();
        navigator.back();
        // The controller is told of the closing at once but still exists; its deletion is queued
        // and shows up only after flushDeletes.
        QCOMPARE(journal, QStringList({"/a:close"}));
        flushDeletes();
        QCOMPARE(journal, QStringList({"/a:close", "/a:deleted"}));
        QCOMPARE(navigator.currentRoute(), QString("/main"));
    }

    void routeRemovedBeforeItIsReadyNeverGetsReady() {
        Navigator navigator(routes());
        navigator.push("/main");
        navigator.push("/a");
        // The route goes away while its ready step is still pending. That step must be dropped, or
        // it would reach a controller that has already been closed.
        navigator.back();
        QCoreApplication::processEvents();
        flushDeletes();
        QVERIFY(!journal.contains("/a:ready"));
        QVERIFY(journal.contains("/a:deleted"));
    }

    void results_data() {
        QTest::addColumn<QVariant>("closedWith");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("a value") << QVariant(42) << QVariant(42);
        QTest::newRow("a map") << QVariant(QVariantMap{{"ok", true}})
                               << QVariant(QVariantMap{{"ok", true}});
        QTest::newRow("no value") << QVariant() << QVariant();
    }

    void results() {
        QFETCH(QVariant, closedWith);
        QFETCH(QVariant, expected);
        Navigator navigator(routes());
        navigator.push("/main");
        Awaited result;
        await(navigator, "/a", result);
        QCOMPARE(navigator.currentRoute(), QString("/a"));
        QVERIFY(!result.done);
        navigator.back(closedWith);
        QCoreApplication::processEvents();
        QVERIFY(result.done);
        QCOMPARE(result.value, expected);
    }

    void popUntilMainRemovesFromTheTopAndCompletesEveryWaiter() {
        Navigator navigator(routes());
        navigator.push("/main");
        Awaited a, b;
        await(navigator, "/a", a);
        await(navigator, "/b", b);
        navigator.push("/c");
        journal.clear();
        // Routes leave from the top down. The two awaited ones complete without a value, and "/c",
        // which nobody awaits, is closed in the same way. A second call with only "/main" left
        // does nothing.
        navigator.popUntilMain();
        QCOMPARE(navigator.routeStack(), QStringList({"/main"}));
        QCOMPARE(journal, QStringList({"/c:close", "/b:close", "/a:close"}));
        QCoreApplication::processEvents();
        QVERIFY(a.done && b.done);
        QVERIFY(!a.value.isValid() && !b.value.isValid());

        journal.clear();
        navigator.popUntilMain();
        QVERIFY(journal.isEmpty());
    }

    void aWaiterThatNavigatesSeesASettledStack() {
        Navigator navigator(routes());
        navigator.push("/main");
        navigator.push("/a");
        // On its result the opener goes on to another screen.
        QCoro::connect(navigator.toNamed("/b"), this,
                       [&navigator](const QVariant&) { navigator.push("/c"); });
        // Removes "/b" and then "/a". If the waiter for "/b" ran between the two, its "/c" would
        // land on top of "/a" in a stack still being cleared. The expected stack shows that it
        // runs once the removal is complete.
        navigator.popUntilMain();
        QCoreApplication::processEvents();
        QCOMPARE(navigator.routeStack(), QStringList({"/main", "/c"}));
        QCOMPARE(navigator.currentRoute(), QString("/c"));
    }

    void offNamedUntilMainKeepsOnlyMainBeneath() {
        Navigator navigator(routes());
        navigator.push("/main");
        navigator.push("/a");
        navigator.push("/b");
        Awaited c;
        // Takes "/b" and "/a" off before "/c" goes on, and still hands back a result to wait for,
        // so the opener learns the value given to back later.
        QCoro::connect(navigator.offNamedUntilMain("/c"), this, [&c](const QVariant& value) {
            c.done = true;
            c.value = value;
        });
        QCOMPARE(navigator.routeStack(), QStringList({"/main", "/c"}));
        navigator.back("done");
        QCoreApplication::processEvents();
        QCOMPARE(c.value, QVariant("done"));
    }

    void theBottomRouteStays() {
        Navigator navigator(routes());
        navigator.push("/main");
        QSignalSpy changes(&navigator, &Navigator::routeChanged);
        navigator.back("ignored");
        navigator.systemBack();
        // No route has this name, so the search runs down to the bottom, which stays in place.
        // None of the three calls reports a change of route.
        navigator.popUntil("/nowhere");
        QCOMPARE(navigator.routeStack(), QStringList({"/main"}));
        QCOMPARE(changes.count(), 0);
        QVERIFY(!journal.contains("/main:close"));
    }

    void systemBackLeavesTheTopScreen() {
        Navigator navigator(routes());
        navigator.push("/main");
        navigator.push("/a");
        QSignalSpy changes(&navigator, &Navigator::routeChanged);
        navigator.systemBack();
        QCOMPARE(navigator.currentRoute(), QString("/main"));
        // The first recorded signal carries the route that has become current, not the one that
        // was left.
        QCOMPARE(changes.value(0).value(0).toString(), QString("/main"));
    }

    void unknownRouteOpensNothingAndIsLogged() {
        TempInstall install;
        Navigator navigator(routes());
        navigator.push("/main");
        Awaited result;
        await(navigator, "/missing", result);
        // No events are processed before this check: an unknown route completes its waiter within
        // the call itself, so a caller is not left waiting for a page that never opened.
        QVERIFY(result.done);
        QVERIFY(!result.value.isValid());
        QCOMPARE(navigator.routeStack(), QStringList({"/main"}));
        QVERIFY(install.logRecords().value(0).endsWith("WARNING ---unknown route /missing"));
    }

    void destroyingTheNavigatorClosesEveryRoute() {
        // Declared outside the block because the waiter completes only after the navigator is
        // gone, when the events are processed.
        Awaited result;
        {
            Navigator navigator(routes());
            navigator.push("/main");
            await(navigator, "/a", result);
            journal.clear();
        }
        // Unlike back, the destructor deletes controllers without waiting for the event loop, and
        // it closes and deletes each one before it moves on to the route beneath.
        QCOMPARE(journal, QStringList({"/a:close", "/a:deleted", "/main:close", "/main:deleted"}));
        QCoreApplication::processEvents();
        QVERIFY(result.done);
    }

    void currentIsTheLatestNavigator() {
        Navigator first(routes());
        QCOMPARE(Navigator::current(), &first);
        // The first navigator is still alive here, so being built later is what makes the second
        // one current.
        Navigator second(routes());
        QCOMPARE(Navigator::current(), &second);
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
