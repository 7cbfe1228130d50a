/*
 * Checks the key and value settings store through its public calls and through the exact text of
 * its file. Each test makes a temporary installation and then calls LocalStorage::init, which
 * loads the file into memory; reads are answered from there and each change is written back. As
 * the store is static, init has to run again after the installation changes, or values of an
 * earlier test would remain.
 */
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "support/temp_install.h"

#include <QTest>

namespace {

// A small type with the two conversions that setObj and getObj need. fromJson gives nullopt unless
// x is present and an integer, and it ignores the label that toJson adds.
struct Point {
    int x = 0;
    nlohmann::ordered_json toJson() const { return {{"x", x}, {"label", "p"}}; }
    static std::optional<Point> fromJson(const nlohmann::ordered_json& json) {
        if (!json.is_object() || !json.contains("x") || !json["x"].is_number_integer()) {
            return std::nullopt;
        }
        return Point{json["x"].get<int>()};
    }
};

}  // namespace

class TestLocalStorage : public QObject {
    Q_OBJECT

private slots:
    void unusableFilesStartEmptyAndAreReplaced_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // The content is the same as in the next row; only the create flag tells a file that is
        // absent from one that has no bytes.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("array") << QByteArray("[\"language\"]") << true;
        QTest::newRow("not json") << QByteArray("language=en") << true;
        QTest::newRow("half written") << QByteArray("{\"language\":\"en_") << true;
        QTest::newRow("string") << QByteArray("\"x\"") << true;
        // Written back, a value nested this deeply would take the stack with it.
        QTest::newRow("nested too deeply")
            << "{\"language\":\"en\",\"x\":" + QByteArray(100000, '[') + QByteArray(100000, ']') +
                   "}"
            << true;
    }

    void unusableFilesStartEmptyAndAreReplaced() {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        TempInstall install;
        if (create) {
            QVERIFY(FileUtils::writeFile(QString::fromUtf8(content),
                                         PathConstant::windowsSpFilePath()));
        }
        LocalStorage::init();
        // Nothing is rescued from an unusable file: the half written and the deeply nested rows
        // both hold a language value, yet it reads as empty.
        QCOMPARE(LocalStorage::getString("language"), QString());
        QVERIFY(LocalStorage::setBool("isUseProxy", true));
        // Comparing the whole text shows that the old content was replaced and not merged with the
        // new key.
        QCOMPARE(FileUtils::readFile(PathConstant::windowsSpFilePath()),
                 QString("{\"isUseProxy\":true}"));
    }

    void valuesPersistCompactly() {
        TempInstall install;
        LocalStorage::init();
        QVERIFY(LocalStorage::setString("language", "ar_AE"));
        QVERIFY(LocalStorage::setBool("isUseProxy", false));
        // An object is stored as JSON text inside a string value, which is why its quotes are
        // escaped in the file. The ordered JSON type keeps x before label, so the text can be
        // compared exactly.
        LocalStorage::setObj("ipInfo", Point{7});
        QCOMPARE(FileUtils::readFile(PathConstant::windowsSpFilePath()),
                 QString("{\"language\":\"ar_AE\",\"isUseProxy\":false,"
                         "\"ipInfo\":\"{\\\"x\\\":7,\\\"label\\\":\\\"p\\\"}\"}"));

        LocalStorage::init();  // a new run reads the file again
        QCOMPARE(LocalStorage::getString("language"), QString("ar_AE"));
        // False is also the default for an absent key, so it is the file comparison above that
        // shows the value was stored.
        QCOMPARE(LocalStorage::getBool("isUseProxy"), false);
        QCOMPARE(LocalStorage::getObj("ipInfo", Point::fromJson)->x, 7);
        QVERIFY(!LocalStorage::getObj("absent", Point::fromJson));
    }

    void absentAndMistypedKeysReadAsDefaults() {
        TempInstall install;
        // The three values are a string where a bool is read, a bool where a string is read, and a
        // string whose text is not complete JSON. They read as false, empty and nullopt.
        QVERIFY(
            FileUtils::writeFile("{\"remember_key\":\"yes\",\"language\":true,\"ipInfo\":\"{\"}",
                                 PathConstant::windowsSpFilePath()));
        LocalStorage::init();
        QCOMPARE(LocalStorage::getBool("remember_key"), false);
        QCOMPARE(LocalStorage::getString("language"), QString());
        QVERIFY(!LocalStorage::getObj("ipInfo", Point::fromJson));
        QCOMPARE(LocalStorage::getBool("nothing"), false);
    }

    void emptyStringAndRemoveDropTheKey() {
        TempInstall install;
        LocalStorage::init();
        LocalStorage::setString("account_key", "a@b.c");
        LocalStorage::setString("language", "es_ES");
        // Storing an empty string removes the key, just as remove does, so the file ends as an
        // empty object and holds no empty value.
        QVERIFY(LocalStorage::setString("account_key", ""));
        QVERIFY(LocalStorage::remove("language"));
        QCOMPARE(FileUtils::readFile(PathConstant::windowsSpFilePath()), QString("{}"));
    }

    void failedWriteIsLoggedAndKeptInMemory() {
        TempInstall install;
        LocalStorage::init();
        // The settings file's path is taken by a folder, so it cannot be written.
        QVERIFY(QDir().mkpath(PathConstant::windowsSpFilePath()));
        // The return value speaks for the disk only. The new value stays readable in memory even
        // though the write failed.
        QVERIFY(!LocalStorage::setString("language", "ja_JP"));
        QCOMPARE(LocalStorage::getString("language"), QString("ja_JP"));
        // QList::value gives an empty string when there is no record, so a missing log line fails
        // the check instead of reading past the end.
        QVERIFY(install.logRecords().value(0).contains("---Error saving preferences to disk: "));
    }
};

QTEST_GUILESS_MAIN(TestLocalStorage)
#include "tst_local_storage.moc"
