/*
 * Checks the one-time move of the user's files from the installation's own configuration folder to
 * the user's one. writeEarlierLayout fills the old folder, the migration runs, and the tests then
 * compare both folders, the access rights and the log. The full run works on the paths of a
 * scratch installation, while the cases with nothing to move call move directly with folders of
 * their own.
 */
#include "base/config_dir_migration.h"
#include "base/file_utils.h"
#include "config/path_constant.h"
#include "support/file_rights.h"
#include "support/temp_install.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestConfigDirMigration : public QObject {
    Q_OBJECT

    // The installation's folder as a build of the earlier layout left it: the packaged core
    // beside the user's files.
    static void writeEarlierLayout(const QString& dir) {
        // The packaged core is the one file here that is not the user's, so it has to stay behind.
        QVERIFY(FileUtils::writeFile("#!/bin/sh\n", dir + "/nuvro-core-linux-amd64"));
        QVERIFY(FileUtils::writeFile("old log\n", dir + "/operation.txt"));
        QVERIFY(FileUtils::writeFile("{\"language\":\"ko_KR\"}", dir + "/config_sp.json"));
        QVERIFY(FileUtils::writeFile("session", dir + "/userInfo.json"));
        QVERIFY(FileUtils::writeFile("core log", dir + "/logs/nuvro.log"));
    }

private slots:
    void movesTheUsersFilesAndKeepsThePackagedOnes() {
        TempInstall install;
        const QString from = PathConstant::installedConfigDirPath();
        const QString to = PathConstant::configDirPath();
        writeEarlierLayout(from);
        // A file the new folder already holds is newer than the one left behind.
        QVERIFY(FileUtils::writeFile("{\"language\":\"ar_AE\"}", to + "/config_sp.json"));

        ConfigDirMigration::run();

        // entryList sorts by name and includes folders, so this also proves that logs is gone.
        // config_sp.json stays because the target already had one, which must not be overwritten.
        QCOMPARE(QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"config_sp.json", "nuvro-core-linux-amd64"}));
        QCOMPARE(FileUtils::readFile(to + "/config_sp.json"), "{\"language\":\"ar_AE\"}");
        QCOMPARE(FileUtils::readFile(to + "/userInfo.json"), "session");
        QCOMPARE(FileUtils::readFile(to + "/logs/nuvro.log"), "core log");
        QVERIFY(!QFileInfo::exists(to + "/nuvro-core-linux-amd64"));
        // The folder and the moved files must end up open to their owner only, whatever rights
        // they had before.
        QCOMPARE(rightsOf(to), kOwnerDir);
        QCOMPARE(rightsOf(to + "/userInfo.json"), kOwnerFile);
        // The moved log goes on, with the line that tells of the move.
        const QStringList records = install.logRecords();
        // The old operation.txt becomes the current log, so its line comes first and the note
        // about the move is added after it.
        QCOMPARE(records.value(0), "old log");
        // The note lists the three entries really moved, by name; logs counts as one entry, and
        // the skipped config_sp.json is not mentioned.
        QVERIFY2(records.value(1).endsWith("---moved the user's files from " + from + " to " + to +
                                           ": logs, operation.txt, userInfo.json"),
                 qPrintable(records.join('\n')));

        // Once: the next start finds nothing to move and says nothing.
        ConfigDirMigration::run();
        // Still the two records from the first run, the old line and the note, although
        // config_sp.json remains in the old folder.
        QCOMPARE(install.logRecords().size(), 2);
    }

    void leavesAloneWhatIsNotAnEarlierLayout_data() {
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<bool>("fromExists");
        QTest::newRow("one folder, as on Windows") << true << true;
        QTest::newRow("no earlier folder") << false << false;
    }

    void leavesAloneWhatIsNotAnEarlierLayout() {
        QFETCH(bool, sameFolder);
        QFETCH(bool, fromExists);
        QTemporaryDir dir;
        const QString from = dir.filePath("install/.config/nuvro");
        // With both paths equal, a move would be from the folder into itself, so it has to be
        // recognised and skipped.
        const QString to = sameFolder ? from : dir.filePath("home/.config/nuvro");
        if (fromExists) {
            writeEarlierLayout(from);
        }
        // The list names the packaged files to leave in place; an empty result means that nothing
        // was moved.
        QVERIFY(ConfigDirMigration::move(from, to, {"nuvro-core-linux-amd64"}).isEmpty());
        QCOMPARE(QFileInfo::exists(from + "/userInfo.json"), fromExists);
        // When there is no earlier folder, the target must not be created either. The check is
        // skipped for a shared folder, which exists already.
        QVERIFY(sameFolder || !QFileInfo::exists(to));
    }
};

QTEST_GUILESS_MAIN(TestConfigDirMigration)
#include "tst_config_dir_migration.moc"
