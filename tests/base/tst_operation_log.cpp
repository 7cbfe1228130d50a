/*
 * Tests the operation log from writing a record to reading, limiting, clearing and trimming the
 * file. loggerManager() is shared by all tests, while each TempInstall gives it a fresh place to
 * write, so the installation has to exist before the first record that is to be kept. Format
 * checks match the text against a time stamp pattern, since the time itself cannot be foreseen.
 */
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "support/overlay_window.h"
#include "support/temp_install.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

class TestOperationLog : public QObject {
    Q_OBJECT

private:
    static const QString stamp;

private slots:
    void writesNothingBeforePathsAreReady() {
        // The paths are taken away first, as the logger has nowhere to write without them.
        PathConstant::reset();
        loggerManager().resetPrinter();
        loggerManager().writeOperationLog("early");
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
        // With paths available again the log is still empty: the early line was dropped, not held
        // back for later.
        TempInstall install;
        QVERIFY(install.logRecords().isEmpty());
    }

    void recordFormat() {
        TempInstall install;
        loggerManager().writeOperationLog("hello");
        loggerManager().writeOperationLog("bad", LogLevel::error);
        const QString text = FileUtils::readFile(PathConstant::operationLogPath());
        // A record is one line followed by a blank line. The anchors at both ends make the pattern
        // cover the whole file, so extra text before, between or after the two records fails.
        QRegularExpression record("^" + stamp + " INFO ---hello\n\n" + stamp +
                                  " ERROR ---bad\n\n$");
        QVERIFY2(record.match(text).hasMatch(), qPrintable(text));
        // Two records count as four entries because the blank line after each is returned as well.
        // The logRecords helper of TempInstall leaves those out.
        QCOMPARE(loggerManager().readOperationLogs().size(), 4);
    }

    void encipheredRecord() {
        TempInstall install;
        loggerManager().writeOperationLog("token=secret", LogLevel::info, true);
        const QString line = install.logRecords().value(0);
        // Only the message is enciphered. Time and level stay readable, and the two markers
        // enclose the base64 text so that it can be cut out and decrypted.
        QRegularExpression shape("^" + stamp +
                                 " INFO ---##Begin##(?<cipher>[A-Za-z0-9+/=]+)##End##$");
        const auto match = shape.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        QVERIFY(!line.contains("secret"));
        QCOMPARE(EncryptUtils::aesDecrypt(match.captured("cipher")), QString("token=secret"));
    }

    void nativeRecord_data() {
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<QString>("label");
        QTest::newRow("verbose") << "verbose"
                                 << "VERBOSE";
        QTest::newRow("debug") << "debug"
                               << "DEBUG";
        QTest::newRow("warning") << "warning"
                                 << "WARNING";
        QTest::newRow("error") << "error"
                               << "ERROR";
        QTest::newRow("wtf") << "wtf"
                             << "WTF";
        // A level name that is not known falls back to INFO, and so does an empty one in the next
        // row.
        QTest::newRow("fatal is info") << "fatal"
                                       << "INFO";
        QTest::newRow("empty is info") << ""
                                       << "INFO";
    }

    void nativeRecord() {
        QFETCH(QString, levelName);
        QFETCH(QString, label);
        TempInstall install;
        loggerManager().writeOperationLogNative("started", "Tunnel.swift", "start", levelName, 42);
        // The stamp contains no blank, so section(' ', 1) removes exactly the stamp and leaves the
        // level, source, line number and message. This form has no dashes before its text, unlike
        // the other records.
        QCOMPARE(install.logRecords().value(0).section(' ', 1),
                 label + QString::fromUtf8(" Tunnel.swift.start:42 —— started"));
    }

    void sizeLimit_data() {
        QTest::addColumn<qint64>("existingSize");
        QTest::addColumn<bool>("emptied");
        // A file of exactly kMaxSize bytes is still appended to. From kMaxSize + 1 on it is
        // emptied before the new record is written.
        QTest::newRow("at the limit") << OperationPrinter::kMaxSize << false;
        QTest::newRow("one byte over") << OperationPrinter::kMaxSize + 1 << true;
    }

    void sizeLimit() {
        QFETCH(qint64, existingSize);
        QFETCH(bool, emptied);
        TempInstall install;
        // QFile::open does not create missing folders, so the path is prepared through getFile
        // first.
        QVERIFY(FileUtils::getFile(PathConstant::operationLogPath(), true));
        QFile file(PathConstant::operationLogPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without the test having to write that much text.
        QVERIFY(file.resize(existingSize));
        file.close();
        loggerManager().writeOperationLog("next");
        const qint64 size = QFileInfo(PathConstant::operationLogPath()).size();
        if (emptied) {
            // The bound is loose on purpose: the one record takes about 41 bytes, 26 for a stamp
            // with microseconds, 13 for the level and message, and 2 line ends.
            QVERIFY(size < 100);
            QCOMPARE(install.logRecords().size(), 1);
        } else {
            QVERIFY(size > existingSize);
        }
    }

    void readAndClear() {
        TempInstall install;
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
        QVERIFY(QFile::exists(PathConstant::operationLogPath()));  // reading created it
        loggerManager().writeOperationLog("one");
        // One record gives two entries, its line and the blank line after it.
        QCOMPARE(loggerManager().readOperationLogs().size(), 2);
        loggerManager().clearOperationLogs();
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
    }

    void recordsOfThreadsNeverInterleave() {
        TempInstall install;
        constexpr int kThreads = 4;
        constexpr int kRecords = 200;
        QList<QThread*> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, since t goes on changing while the threads
            // run.
            threads << QThread::create([t] {
                for (int i = 0; i < kRecords; ++i) {
                    loggerManager().writeOperationLog(QString("thread%1-record%2").arg(t).arg(i));
                }
            });
            threads.last()->start();
        }
        // Waiting starts only after all threads were started, so their writes can overlap.
        // QThread::create leaves the object to the caller, and it may be deleted only once the
        // thread has finished.
        for (QThread* thread : threads) {
            thread->wait();
            delete thread;
        }
        const QStringList records = install.logRecords();
        // All 4 * 200 = 800 records must be there, so a lost record shows here and a torn or
        // merged one in the pattern below.
        QCOMPARE(records.size(), kThreads * kRecords);
        QRegularExpression whole("^" + stamp + " INFO ---thread\\d-record\\d+$");
        for (const QString& line : records) {
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
        }
    }

    // The log is archived up to a mark between two records and then loses exactly that part; a
    // log emptied meanwhile (by the size limit or the log page) keeps all it holds now.
    void droppingTheArchivedHead() {
        TempInstall install;
        loggerManager().writeOperationLog("archived");
        // The mark is taken between the two writes, so it covers the first record and nothing of
        // the second.
        const LogMark archived = loggerManager().operationLogMark();
        loggerManager().writeOperationLog("written meanwhile");
        loggerManager().dropOperationLogHead(archived);
        QCOMPARE(logMessages(install.logRecords()), QStringList({"written meanwhile"}));

        loggerManager().clearOperationLogs();
        loggerManager().writeOperationLog("after an emptying");
        // The old mark is used again although the log was emptied since. The log is now longer
        // than it was at the mark, so its size alone could not show that the marked part is gone.
        loggerManager().dropOperationLogHead(archived);
        QCOMPARE(logMessages(install.logRecords()), QStringList({"after an emptying"}));
    }

    void unwritableLogDoesNotCrash() {
        TempInstall install;
        // The configuration folder is taken by a plain file, so the log cannot be created.
        QDir().mkpath(QFileInfo(PathConstant::configDirPath()).absolutePath());
        // Only the parent folder was made above, which leaves the folder's own name free for this
        // file.
        QVERIFY(FileUtils::writeFile("x", PathConstant::configDirPath()));
        loggerManager().writeOperationLog("lost");
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
    }
};

// The last three digits are optional because a stamp leaves out the microseconds when they are
// zero.
const QString TestOperationLog::stamp = R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}(\d{3})?)";

QTEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operation_log.moc"
