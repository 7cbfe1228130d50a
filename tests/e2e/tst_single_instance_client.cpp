/*
 * Runs real client processes and reads their log to check that one client serves all starts. A
 * further start hands its URL over and exits with 0, and a killed client leaves nothing behind
 * that stops the next one. Both tests wait for a log record before the next step, as the client
 * runs in its own process.
 */
#include "support/client_process.h"
#include "support/private_namespace.h"

#include <QTest>

class TestSingleInstanceClient : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartHandsItsUrlToTheRunningClient() {
        ClientProcess client;
        QVERIFY(client.start());
        QVERIFY(client.waitForLog("show main view"));

        const QString url = "nuvroofficial://auth/callback?token=abc&type=google";
        QCOMPARE(client.startAgain({url}), 0);
        // Logged, but without the token.
        QVERIFY(client.waitForLog(
            "Url received: nuvroofficial://auth/callback?token=***&type=google)"));
        QVERIFY(client.logRecords().filter("token=abc").isEmpty());
        // A start without a URL only brings the window forward.
        QCOMPARE(client.startAgain({}), 0);
        // Neither count may grow: a second "show main view" would mean that a further start became
        // a client itself.
        QCOMPARE(client.logRecords().filter("Url received: ").size(), 1);
        QCOMPARE(client.logRecords().filter("show main view").size(), 1);
        QCOMPARE(client.terminate(), 0);
    }

    void aClientThatDiedDoesNotBlockTheNextStart() {
        ClientProcess client;
        QVERIFY(client.start());
        QVERIFY(client.waitForLog("show main view"));
        client.process().kill();
        QVERIFY(client.process().waitForFinished(5000));

        QVERIFY(client.start({"nuvroofficial://first"}));
        QVERIFY(client.waitForLog("Url received: nuvroofficial://first)"));
        // The log outlives the kill, so the records add up: 1 + 1 = 2.
        QCOMPARE(client.logRecords().filter("show main view").size(), 2);
        QCOMPARE(client.terminate(), 0);
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestSingleInstanceClient>(argc, argv);
}
#include "tst_single_instance_client.moc"
