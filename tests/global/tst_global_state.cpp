/*
 * Exercises the sign-in and connection state that the application shares, and the chain of effects
 * a sign-out sets off. Setting signState to signed out or offline runs the callbacks in
 * signOutSteps at once, and the state resets its own values among them. The tests fill in those
 * callbacks with recorders or counters, so they can check order and number of calls without a
 * window, a socket or a real connection.
 */
#include "global/global_state.h"
#include "support/temp_install.h"

#include <QTest>

class TestGlobalState : public QObject {
    Q_OBJECT

private slots:
    void initialSignStateFollowsTheSavedSignIn() {
        GlobalState signedIn;
        signedIn.init(true);
        QVERIFY(signedIn.isSignIn());
        GlobalState signedOut;
        signedOut.init(false);
        QVERIFY(signedOut.isSignOut());
        QVERIFY(!signedOut.isOffline());
    }

    // Three assignments give two records, because setting the value it already has does not
    // notify. The number at the end of each record is the state's value: 1 for connecting, 2 for
    // connected.
    void connectStateChangesAreLoggedOnce() {
        TempInstall install;
        GlobalState state;
        state.init(false);
        state.connectState.set(ConnectState::connecting);
        state.connectState.set(ConnectState::connecting);
        state.connectState.set(ConnectState::connected);
        const QStringList records = install.logRecords();
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0].endsWith("---connectStateChanged---1"));
        QVERIFY(records[1].endsWith("---connectStateChanged---2"));
        QVERIFY(state.isConnected());
    }

    void offlineWhileConnectedSignsOutInOrder() {
        GlobalState state;
        state.init(true);
        QStringList effects;
        // Captured by reference in two steps: popUntilMain changes it, so currentRoute answers
        // "/main" from then on, as a real navigation would.
        QString route = "/devices";
        auto& steps = state.signOutSteps();
        steps.showOfflineDialog = [&] { effects << "dialog"; };
        steps.currentRoute = [&] { return route; };
        steps.popUntilMain = [&] {
            effects << "popUntilMain";
            route = "/main";
        };
        steps.closeConnect = [&] { effects << "closeConnect"; };
        steps.disposeWebSocket = [&] { effects << "disposeWebSocket"; };
        steps.clearUserCache = [&] { effects << "clearUserCache"; };
        // Puts the state's own change into the same list as the callbacks, which shows that
        // connectState falls to 0 after closeConnect and before disposeWebSocket.
        state.connectState.listen(
            [&](const ConnectState& s) { effects << "connectState=" + QString::number(s.value); });
        state.hasUnreadTicket.set(true);
        state.connectState.set(ConnectState::connected);
        // Setting the state to connected has already added an entry through the listener; it is
        // dropped so that the list holds just the sign-out.
        effects.clear();

        state.signState.set(SignState::offLine());
        QCOMPARE(effects, QStringList({"dialog", "popUntilMain", "closeConnect", "connectState=0",
                                       "disposeWebSocket", "clearUserCache"}));
        // Going offline counts as signed out as well, so both getters are true here; a plain
        // sign-out leaves isOffline false.
        QVERIFY(state.isSignOut());
        QVERIFY(state.isOffline());
        QVERIFY(!state.hasUnreadTicket());
    }

    void signOutTwiceRunsOnceAndSkipsWhatIsNotNeeded() {
        GlobalState state;
        state.init(true);
        int clears = 0;
        int pops = 0;
        int closes = 0;
        // The offline dialog and the web socket steps are not replaced here, as the test counts
        // just the other effects.
        auto& steps = state.signOutSteps();
        steps.currentRoute = [] { return QString("/main"); };
        steps.popUntilMain = [&] { ++pops; };
        steps.closeConnect = [&] { ++closes; };
        steps.clearUserCache = [&] { ++clears; };
        state.signState.set(SignState::signOut());
        // The second assignment repeats the current value, so the steps do not run again and
        // clears stays at 1.
        state.signState.set(SignState::signOut());
        QCOMPARE(clears, 1);
        QCOMPARE(pops, 0);    // already on the main route
        QCOMPARE(closes, 0);  // nothing was connected
    }

    void derivedGetters() {
        GlobalState state;
        state.init(false);
        // The numbers are not consecutive: reloadConnect is 4. In each round exactly one of the
        // four getters below may be true.
        const QList<std::pair<ConnectState, int>> cases = {{ConnectState::unConnected, 0},
                                                           {ConnectState::connecting, 1},
                                                           {ConnectState::connected, 2},
                                                           {ConnectState::reloadConnect, 4}};
        for (const auto& [connect, number] : cases) {
            state.connectState.set(connect);
            QCOMPARE(state.connectState().value, number);
            QCOMPARE(state.isUnConnected(), number == 0);
            QCOMPARE(state.isConnecting(), number == 1);
            QCOMPARE(state.isConnected(), number == 2);
            QCOMPARE(state.isReloadConnect(), number == 4);
        }
    }
};

QTEST_GUILESS_MAIN(TestGlobalState)
#include "tst_global_state.moc"
