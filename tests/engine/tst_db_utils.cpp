// The packaged country database put in place for the core.
#include "base/file_utils.h"
#include "config/path_constant.h"
#include "engine/db_utils.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Takes the task by value and moves it on, since a QCoro task cannot be copied.
void run(QCoro::Task<> task) {
    QCoro::waitFor(std::move(task));
}

}  // namespace

class TestDbUtils : public QObject {
    Q_OBJECT

private slots:
    // Starts from an install without the file and compares the copy byte for byte with the
    // resource it came from.
    void copiesTheDatabaseWhenMissing() {
        TempInstall install;
        run(DBUtils::initMMDB());
        QFile copy(PathConstant::dbFilePath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile asset(":/assets/GeoIP2-Country.mmdb");
        QVERIFY(asset.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), asset.readAll());
        const QStringList records = install.logRecords();
        // Exactly two records in this order: the first says the file is missing and will be
        // copied, the second that the copy has ended.
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0].endsWith("不存在_dbFilePathConnect，去copy"));
        QVERIFY(records[1].endsWith("copy结束"));
    }

    // Any existing file counts, whatever it holds: the text here is no database, yet it stays
    // unchanged and nothing is logged.
    void leavesAnExistingFileAlone() {
        TempInstall install;
        FileUtils::writeFile("newer database", PathConstant::dbFilePath());
        run(DBUtils::initMMDB());
        QCOMPARE(FileUtils::readFile(PathConstant::dbFilePath()), QString("newer database"));
        QVERIFY(install.logRecords().isEmpty());
    }

    // Calls the copy step directly with an asset that does not exist. No target file may appear,
    // and the last record must name the asset.
    void aMissingAssetIsLogged() {
        TempInstall install;
        const QString target = install.path() + "/x.mmdb";
        run(DBUtils::copyAssetsFile(target, "assets/none.mmdb"));
        QVERIFY(!QFile::exists(target));
        QVERIFY(install.logRecords().last().endsWith("copy失败---assets/none.mmdb"));
    }

    // The expected countries include the quotation marks, because mmdblookup prints a string value
    // quoted. An address without an entry is expected to give no standard output, hence the empty
    // text.
    void thePackagedDatabaseAnswersLookups_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("country");
        QTest::newRow("US") << "192.0.2.77"
                            << "\"US\"";
        QTest::newRow("JP") << "198.51.100.1"
                            << "\"JP\"";
        QTest::newRow("DE") << "203.0.113.254"
                            << "\"DE\"";
        QTest::newRow("not listed") << "8.8.8.8"
                                    << "";
    }
    void thePackagedDatabaseAnswersLookups() {
        QFETCH(QString, address);
        QFETCH(QString, country);
        // The lookup needs an external tool, so a machine without it skips the rows instead of
        // failing them.
        if (QStandardPaths::findExecutable("mmdblookup").isEmpty()) {
            QSKIP("mmdblookup (package mmdb-bin) is not installed");
        }
        TempInstall install;
        run(DBUtils::initMMDB());
        QProcess lookup;
        lookup.start("mmdblookup", {"--file", PathConstant::dbFilePath(), "--ip", address,
                                    "country", "iso_code"});
        // Waits up to ten seconds; the call also returns false if the process could not be
        // started.
        QVERIFY(lookup.waitForFinished(10000));
        const QString answer = QString::fromUtf8(lookup.readAllStandardOutput()).trimmed();
        // The tool prints the value followed by its type, as in "US" <utf8_string>, so the part
        // before the first blank is compared.
        QCOMPARE(answer.section(' ', 0, 0), country);
    }
};

QTEST_GUILESS_MAIN(TestDbUtils)
#include "tst_db_utils.moc"
