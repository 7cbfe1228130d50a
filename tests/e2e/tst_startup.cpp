/*
 * Starts the client with a prepared language, settings file or environment file and compares its
 * log with what that setup should produce. Setup comes before start(), since the client reads it
 * while starting. The record "show main view" marks the end of startup, so the log is read only
 * after it.
 */
#include "base/file_utils.h"
#include "support/client_process.h"
#include "support/private_namespace.h"

#include <QRegularExpression>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void freshCopyWritesTheStartupRecords() {
        ClientProcess client;
        client.setEnvironmentVariable("LANG", "de_DE.UTF-8");
        client.setEnvironmentVariable("LC_ALL", "de_DE.UTF-8");
        QVERIFY(client.start());
        QVERIFY(client.waitForLog("show main view"));

        // The fraction has three digits with three more allowed, so both .123 and .123456 pass.
        const QString stamp = R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(\d{3})? INFO ---)";
        // Entries are regular expressions matched in this order, which is why literal brackets and
        // the dot of the key file are escaped.
        const QStringList expected = {
            "environment.json not found, using build defaults",
            R"(初始化开始----\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?)",
            R"(no secret service \(.*\), the user data key is kept in .*/nuvro/user-data\.key)",
            "当前语言是--de_DE",
            "beforeInit end",
            "show main view",
        };
        // The late phase may already be adding its own records after these.
        const QStringList records = client.logRecords();
        // Guards the loop below, which would index past the end of a shorter log.
        QVERIFY(records.size() >= expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QRegularExpression record("^" + stamp + expected[i] + "$");
            QVERIFY2(record.match(records[i]).hasMatch(), qPrintable(records[i]));
        }
        QCOMPARE(client.terminate(), 0);
    }

    void chosenLanguageIsLogged_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("logged");
        QTest::newRow("stored arabic") << "ar_AE"
                                       << "de_DE.UTF-8"
                                       << "ar_AE";
        // A stored ko_KR is not taken over, and the German system language does not step in
        // either: the log names zh_TW.
        QTest::newRow("stored korean") << "ko_KR"
                                       << "de_DE.UTF-8"
                                       << "zh_TW";
        // Without a stored language no settings file is written, so the system's decides, and here
        // ko_KR is accepted.
        QTest::newRow("system korean") << ""
                                       << "ko_KR.UTF-8"
                                       << "ko_KR";
        QTest::newRow("posix system") << ""
                                      << "C"
                                      << "en_US";
    }

    void chosenLanguageIsLogged() {
        QFETCH(QString, stored);
        QFETCH(QString, system);
        QFETCH(QString, logged);
        ClientProcess client;
        client.setEnvironmentVariable("LANG", system);
        client.setEnvironmentVariable("LC_ALL", system);
        // The first row, for example, writes {"language":"ar_AE"}.
        if (!stored.isEmpty()) {
            QVERIFY(FileUtils::writeFile("{\"language\":\"" + stored + "\"}",
                                         client.configDir() + "/config_sp.json"));
        }
        QVERIFY(client.start());
        QVERIFY(client.waitForLog("show main view"));
        const QStringList records = client.logRecords();
        QVERIFY2(std::any_of(records.begin(), records.end(),
                             [&](const QString& record) {
                                 return record.endsWith("---当前语言是--" + logged);
                             }),
                 qPrintable(records.join('\n')));
        QCOMPARE(client.terminate(), 0);
    }

    void malformedEnvironmentIsLoggedAndIgnored() {
        ClientProcess client;
        // The closing brace is missing, so the text is not JSON at all, rather than JSON with a
        // value of the wrong type.
        client.writeEnvironment("{\"apiHost\": 12");
        QVERIFY(client.start());
        QVERIFY(client.waitForLog("show main view"));
        // value(0) gives an empty string for an empty log, so the check fails instead of reading
        // out of range. The complaint has to be the very first record.
        QVERIFY(client.logRecords().value(0).endsWith(
            "---environment.json malformed, using build defaults"));
        QCOMPARE(client.terminate(), 0);
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestStartup>(argc, argv);
}
#include "tst_startup.moc"
