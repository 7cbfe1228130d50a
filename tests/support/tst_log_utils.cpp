/*
 * Checks the rotation of logs into two archives, log1.zip for the older generation and log2.zip
 * for the newer, as well as the start-up size check and the archive made for upload. Each test
 * lays out files in a fresh temporary installation, runs the real LogUtils and reads the resulting
 * archives back. Generations are told apart by short marks placed in the archives or at the start
 * of the core log.
 */
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "support/log_utils.h"
#include "support/temp_install.h"
#include "support/zip_entries.h"
#include "support/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

QString inLogs(const QString& name) {
    return QDir(PathConstant::vpnLogDirPath()).filePath(name);
}

// Creates missing parent folders, which some tests use to put a folder where a file is expected.
// With `size` given, the file is then cut or stretched to that length, so a large log needs only
// its first bytes written. A failure ends the whole program, since the test would have nothing
// valid to check.
void put(const QString& path, const QByteArray& bytes, qint64 size = -1) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || (size >= 0 && !file.resize(size))) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// A missing file reads as empty, so comparing with empty bytes does not prove that the file
// exists.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An archive with one entry "marker", standing for one generation of rotated logs.
void putMarkedArchive(const QString& path, const QByteArray& marker) {
    const QString source = path + ".marker";
    put(source, marker);
    ZipWriter archive(path);
    // In a helper a failed check marks the test as failed but returns only from the helper.
    QVERIFY(archive.addFile(source, "marker"));
    QVERIFY(archive.commit());
    // Removed once the archive is written, so that the log folder holds nothing but what the test
    // means to have there.
    QFile::remove(source);
}

// Which generation an archive holds: its marker, or the start of the core log a step put in it.
QByteArray generationOf(const QString& path) {
    const auto entries = zipEntries(path);
    if (!entries) {
        return QFileInfo::exists(path) ? "unreadable" : "";
    }
    if (entries->contains("marker")) {
        return entries->value("marker");
    }
    // The bar ends the mark, which matters for a stretched log: "generation 2|" followed by filler
    // still gives "generation 2".
    return entries->value("nuvro.log").left(entries->value("nuvro.log").indexOf('|'));
}

bool rotate() {
    return QCoro::waitFor(LogUtils::instance().addZip());
}

}  // namespace

class TestLogUtils : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;

private slots:
    // Runs before every test function and every data row, so no row sees the files of another.
    void init() { install_ = std::make_unique<TempInstall>(); }
    void cleanup() { install_.reset(); }

    void archiveName_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        // The date and time parts are joined without padding: 2024, 3, 5, 9, 7 and 8 give
        // 202435978.
        QTest::newRow("no leading zeros")
            << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 8)) << "logs_202435978.zip";
        QTest::newRow("two digits everywhere")
            << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)) << "logs_20261215235959.zip";
        // Zero hours, minutes and seconds still take one digit each, hence the three zeros at the
        // end.
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                                  << "logs_202511000.zip";
    }

    void archiveName() {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        QCOMPARE(LogUtils::archiveName(now), name);
    }

    void stepPacksTheItemsAndEmptiesTheLiveLogs() {
        put(PathConstant::vpnLogFilePath(), "core started\n");
        put(PathConstant::configFilePath(), R"({"mixed-port":7890})");
        put(PathConstant::iosTunnelPerformancePath() + "/a.txt", "first");
        put(PathConstant::iosTunnelPerformancePath() + "/day/b.txt", "second");
        loggerManager().writeOperationLog("connectStateChanged---2");
        // Read before the step, which empties this log.
        const QByteArray operationLog = bytesOf(PathConstant::operationLogPath());

        QVERIFY(rotate());

        const auto entries = zipEntries(inLogs("log1.zip"));
        QVERIFY(entries);
        // The keys come sorted, with capitals before small letters; folders are entries of their
        // own and end in a slash.
        QCOMPARE(entries->keys(),
                 QStringList({"TunnelPerformance/", "TunnelPerformance/a.txt",
                              "TunnelPerformance/day/", "TunnelPerformance/day/b.txt",
                              "config.yaml", "nuvro.log", "operation.txt"}));
        QCOMPARE(entries->value("nuvro.log"), QByteArray("core started\n"));
        QCOMPARE(entries->value("config.yaml"), QByteArray(R"({"mixed-port":7890})"));
        QCOMPARE(entries->value("operation.txt"), operationLog);
        QCOMPARE(entries->value("TunnelPerformance/day/b.txt"), QByteArray("second"));

        // The two logs are emptied, while the configuration is packed but keeps its content.
        QCOMPARE(bytesOf(PathConstant::vpnLogFilePath()), QByteArray());
        QCOMPARE(bytesOf(PathConstant::operationLogPath()), QByteArray());
        QCOMPARE(bytesOf(PathConstant::configFilePath()), QByteArray(R"({"mixed-port":7890})"));
        QVERIFY(!QFileInfo::exists(inLogs("log2.zip")));
        // The core log must still exist, though empty, and no temporary archive may remain beside
        // it.
        QCOMPARE(QDir(PathConstant::vpnLogDirPath()).entryList(QDir::Files),
                 QStringList({"log1.zip", "nuvro.log"}));
    }

    void stepWithoutItemsWritesAnEmptyArchive() {
        QVERIFY(rotate());
        // An optional holding an empty map means a readable archive without entries, which differs
        // from no archive at all.
        QCOMPARE(zipEntries(inLogs("log1.zip")), std::optional(QMap<QString, QByteArray>()));
    }

    void stepChoosesItsArchive_data() {
        QTest::addColumn<QByteArray>("older");
        QTest::addColumn<QByteArray>("newer");
        QTest::addColumn<QByteArray>("olderAfter");
        QTest::addColumn<QByteArray>("newerAfter");
        // The first step fills the older place; log2.zip is used only from the second step on.
        QTest::newRow("no archive yet")
            << QByteArray() << QByteArray() << QByteArray("new") << QByteArray();
        QTest::newRow("only the older")
            << QByteArray("A") << QByteArray() << QByteArray("A") << QByteArray("new");
        // A is dropped, B moves from log2.zip to log1.zip, and the new archive takes log2.zip.
        QTest::newRow("both: the older goes")
            << QByteArray("A") << QByteArray("B") << QByteArray("B") << QByteArray("new");
        // Even with the older place free, B moves down to it, so the new archive is always the
        // newer of the two.
        QTest::newRow("only the newer")
            << QByteArray() << QByteArray("B") << QByteArray("B") << QByteArray("new");
    }

    void stepChoosesItsArchive() {
        QFETCH(QByteArray, older);
        QFETCH(QByteArray, newer);
        QFETCH(QByteArray, olderAfter);
        QFETCH(QByteArray, newerAfter);
        QDir().mkpath(PathConstant::vpnLogDirPath());
        if (!older.isEmpty()) {
            putMarkedArchive(inLogs("log1.zip"), older);
        }
        if (!newer.isEmpty()) {
            putMarkedArchive(inLogs("log2.zip"), newer);
        }
        put(PathConstant::vpnLogFilePath(), "new|");

        QVERIFY(rotate());

        QCOMPARE(generationOf(inLogs("log1.zip")), olderAfter);
        QCOMPARE(generationOf(inLogs("log2.zip")), newerAfter);
    }

    // The start-up check adds up the four items; each round of the core writing another
    // generation and the client starting again keeps the two newest generations.
    void startUpCheckAtTheLimit_data() {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("rotates");
        QTest::newRow("nothing") << qint64(0) << false;
        QTest::newRow("one byte short") << LogUtils::kSizeLimit - 1 << false;
        QTest::newRow("exactly the limit") << LogUtils::kSizeLimit << true;
        QTest::newRow("one byte over") << LogUtils::kSizeLimit + 1 << true;
    }

    void startUpCheckAtTheLimit() {
        QFETCH(qint64, total);
        QFETCH(bool, rotates);
        // When rotation happens, round 1 fills log1.zip and round 2 log2.zip; round 3 drops
        // generation 1, moves generation 2 to log1.zip and writes generation 3 to log2.zip.
        for (int round = 1; round <= 3; ++round) {
            const QByteArray generation = "generation " + QByteArray::number(round) + "|";
            if (total > 0) {
                put(PathConstant::configFilePath(), QByteArray(100, 'c'));
                put(PathConstant::operationLogPath(), QByteArray(1000, 'o'));
                put(PathConstant::iosTunnelPerformancePath() + "/p.txt", QByteArray(500, 'p'));
                // The other three items take 100 + 1000 + 500 = 1600 bytes, so the core log makes
                // up the rest and the sum is exactly `total`.
                put(PathConstant::vpnLogFilePath(), generation, total - 1600);
            }
            QCOMPARE(LogUtils::rotatedSize(), total);
            // The check runs asynchronously, so the sizes below mean something only once it has
            // finished.
            LogUtils::instance().init().waitForFinished();
            // With a total of 0 no file was written: the subtraction gives -1600, which is raised
            // to 0, the size reported for a missing file.
            QCOMPARE(QFileInfo(PathConstant::vpnLogFilePath()).size(),
                     rotates ? 0 : qMax<qint64>(0, total - 1600));
        }
        QCOMPARE(generationOf(inLogs("log1.zip")), QByteArray(rotates ? "generation 2" : ""));
        QCOMPARE(generationOf(inLogs("log2.zip")), QByteArray(rotates ? "generation 3" : ""));
    }

    // A full disk or a folder that cannot be written, met while the new archive is written or
    // while the generations move: the archives and the live logs stay as they were and nothing
    // half-written is left behind. A folder in the way fails the step whoever runs the test (the
    // tests may run as root, for whom no permission is missing).
    void failedStepChangesNothing_data() {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<QByteArray>("older");
        // What stands at "log1.zip" afterwards: the older generation, or the folder in the way.
        QTest::addColumn<QByteArray>("olderAfter");
        // Here the step fails while writing, before any generation has moved.
        QTest::newRow("the new archive cannot be written")
            << "log_next.zip" << QByteArray("A") << QByteArray("A");
        // No older archive is laid down, because the folder takes its place; log2.zip then has
        // nowhere to move, and the folder itself reads as "unreadable".
        QTest::newRow("the newer generation cannot move")
            << "log1.zip" << QByteArray() << QByteArray("unreadable");
    }

    void failedStepChangesNothing() {
        QFETCH(QString, inTheWay);
        QFETCH(QByteArray, older);
        QFETCH(QByteArray, olderAfter);
        QDir().mkpath(PathConstant::vpnLogDirPath());
        if (!older.isEmpty()) {
            putMarkedArchive(inLogs("log1.zip"), older);
        }
        putMarkedArchive(inLogs("log2.zip"), "B");
        // Writing a file below the archive's name turns that name into a folder that is not empty.
        put(inLogs(inTheWay) + "/in-the-way", "x");
        put(PathConstant::vpnLogFilePath(), "keep me");
        loggerManager().writeOperationLog("keep me too");
        const QByteArray operationLog = bytesOf(PathConstant::operationLogPath());

        QVERIFY(!rotate());

        QCOMPARE(generationOf(inLogs("log1.zip")), olderAfter);
        QCOMPARE(generationOf(inLogs("log2.zip")), QByteArray("B"));
        QCOMPARE(bytesOf(PathConstant::vpnLogFilePath()), QByteArray("keep me"));
        // Only the start is compared, because the failed step adds a record of its own, which the
        // next check looks for.
        QVERIFY(bytesOf(PathConstant::operationLogPath()).startsWith(operationLog));
        QVERIFY(install_->logRecords().last().contains("日志压缩失败"));
        // Asks for a file rather than for existence, since in the first row the folder of that
        // name is still there.
        QCOMPARE(QFileInfo(inLogs("log_next.zip")).isFile(), false);
    }

    // Each request for an upload archive rotates first, so the live log reaches it inside log1.zip
    // or log2.zip. The second request also shows that the earlier upload archive, logs_1.zip, is
    // not packed again.
    void uploadArchiveHoldsOnlyTheRotationArchives() {
        put(PathConstant::vpnLogFilePath(), "first|");
        const QString first = QCoro::waitFor(LogUtils::instance().getLogsZip("logs_1.zip"));
        QCOMPARE(first, inLogs("logs_1.zip"));
        QCOMPARE(zipEntries(first)->keys(), QStringList({"log1.zip"}));

        put(PathConstant::vpnLogFilePath(), "second|");
        loggerManager().writeOperationLog("between");
        const QString second = QCoro::waitFor(LogUtils::instance().getLogsZip("logs_2.zip"));
        const auto entries = zipEntries(second);
        QCOMPARE(entries->keys(), QStringList({"log1.zip", "log2.zip"}));
        QCOMPARE(entries->value("log2.zip"), bytesOf(inLogs("log2.zip")));
        // Opens the inner archive from the bytes of the outer one, to prove that the newest log is
        // in the newer generation.
        QCOMPARE(zipEntries(entries->value("log2.zip"))->value("nuvro.log"), QByteArray("second|"));
    }

    // A folder in the place of the target makes the writing fail, which is reported as an empty
    // path.
    void uploadArchiveThatCannotBeWritten() {
        put(inLogs("logs_3.zip") + "/in-the-way", "x");
        QCOMPARE(QCoro::waitFor(LogUtils::instance().getLogsZip("logs_3.zip")), QString());
    }
};

// Provides an application object without a GUI, which the event loops behind QCoro::waitFor()
// need.
QTEST_GUILESS_MAIN(TestLogUtils)
#include "tst_log_utils.moc"
