/*
 * Checks how Environment::load combines a settings file with the built-in defaults. A usable file
 * overrides the fields it names and leaves the note empty. A file that is missing or wrong in any
 * tested way changes nothing, and the note says why.
 */
#include "base/file_utils.h"
#include "config/environment.h"

#include <QTemporaryDir>
#include <QTest>

class TestEnvironment : public QObject {
    Q_OBJECT

private slots:
    void unusableFilesKeepTheDefaults_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("note");
        // A null string means that no file is written at all.
        QTest::newRow("missing") << QString() << "environment.json not found";
        QTest::newRow("not json") << "apiHost=x"
                                  << "environment.json malformed";
        QTest::newRow("array") << "[1]"
                               << "environment.json malformed";
        // The host in this row is valid, but the wrong type of the other field discards the whole
        // file: apiHost must still be the default. The note names the field at fault.
        QTest::newRow("wrong type") << R"({"apiHost":"http://x","logTapCount":"7"})"
                                    << "environment.json malformed (logTapCount)";
        QTest::newRow("short key") << R"({"aesKey":"short"})"
                                   << "environment.json malformed";
    }

    void unusableFilesKeepTheDefaults() {
        QFETCH(QString, content);
        QFETCH(QString, note);
        QTemporaryDir dir;
        const QString path = dir.filePath("environment.json");
        if (!content.isNull()) {
            QVERIFY(FileUtils::writeFile(content, path));
        }
        QString written;
        const Environment env = Environment::load(path, &written);
        // Only the start is compared, which leaves room for further detail after it.
        QVERIFY2(written.startsWith(note), qPrintable(written));
        const Environment defaults;
        QCOMPARE(env.apiHost, defaults.apiHost);
        QCOMPARE(env.logTapCount, defaults.logTapCount);
        // The literal also catches a changed built-in default, which a comparison with the
        // defaults object would miss.
        QCOMPARE(env.aesKey, QString("qlqulo6w6t3lfnve"));
    }

    void overridesApply() {
        QTemporaryDir dir;
        const QString path = dir.filePath("environment.json");
        // An unknown member such as futureSetting is accepted without a note, and fields the file
        // does not name keep their defaults.
        QVERIFY(FileUtils::writeFile(
            R"({"apiHost":"http://127.0.0.1:8080","wsUrl":"ws://127.0.0.1:8080/websocket/ws",)"
            R"("logTapCount":3,"futureSetting":true})",
            path));
        QString note;
        const Environment env = Environment::load(path, &note);
        QVERIFY(note.isEmpty());
        QCOMPARE(env.apiHost, QString("http://127.0.0.1:8080"));
        QCOMPARE(env.wsUrl, QString("ws://127.0.0.1:8080/websocket/ws"));
        QCOMPARE(env.logTapCount, 3);
        QCOMPARE(env.appName, QString("Nuvro"));
        QCOMPARE(env.urlScheme, QString("nuvroofficial"));
    }
};

QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
