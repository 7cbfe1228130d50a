// The client's files hold tokens, passwords and logs: they are the user's alone, and they are
// replaced whole.
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "support/file_rights.h"
#include "support/temp_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Every test starts with its own TempInstall and then compares the exact permission set of files
// and folders, so a right too many fails as surely as a right too few.
class TestFileUtils : public QObject {
    Q_OBJECT

private slots:
    void privateFilesAndTheFoldersMadeForThem() {
        TempInstall install;
        const QString shared = install.path() + "/shared";
        QVERIFY(QDir().mkpath(shared));
        // Others get read and execute rights here, so that the later check can tell a folder left
        // alone from one that was narrowed.
        QFile::setPermissions(shared, kOwnerDir | QFile::ReadOther | QFile::ExeOther);
        const QString path = shared + "/a/b/secret.txt";

        // Two folder levels are missing. Both must come out owner-only, not just the one that
        // holds the file.
        QVERIFY(FileUtils::writePrivateFile("token", path));
        QCOMPARE(rightsOf(path), kOwnerFile);
        QCOMPARE(rightsOf(shared + "/a"), kOwnerDir);
        QCOMPARE(rightsOf(shared + "/a/b"), kOwnerDir);
        // A folder that was there before keeps its rights.
        QCOMPARE(rightsOf(shared), kOwnerDir | QFile::ReadOther | QFile::ExeOther);

        // A file someone loosened is narrowed again by the next write, and no temporary file
        // stays behind.
        QFile::setPermissions(path, kOwnerFile | QFile::ReadOther);
        QVERIFY(FileUtils::writeFile("second", path));
        QCOMPARE(rightsOf(path), kOwnerFile);
        QCOMPARE(FileUtils::readFile(path), QString("second"));
        // Hidden files are listed too, since a leftover temporary file could have a name that
        // starts with a dot.
        QCOMPARE(QDir(shared + "/a/b").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"secret.txt"});
    }

    // The configuration folder is the exception to the rule in the test above: a write into it
    // takes away the rights of others even though the folder was there before.
    void theConfigurationFolderIsNarrowedEvenWhenItExists() {
        TempInstall install;
        const QString config = PathConstant::configDirPath();
        QVERIFY(QDir().mkpath(config));
        QFile::setPermissions(config, kOwnerDir | QFile::ReadOther | QFile::ExeOther);
        QVERIFY(FileUtils::writeFile("x", PathConstant::brimselIDFilePath()));
        QCOMPARE(rightsOf(config), kOwnerDir);
    }

    void theClientsOwnFilesAreCreatedPrivate_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("operation log") << "log";
        QTest::newRow("settings") << "settings";
    }

    void theClientsOwnFilesAreCreatedPrivate() {
        QFETCH(QString, which);
        TempInstall install;
        QString path;
        if (which == "log") {
            // The test makes neither file nor folder itself. Writing the line has to create both
            // with the right permissions, and the same holds for the settings branch.
            loggerManager().writeOperationLog("a line");
            path = PathConstant::operationLogPath();
        } else {
            path = PathConstant::windowsSpFilePath();
            // The storage is pointed at the file first; it is the setBool after it that makes the
            // storage write to disk.
            LocalStorage::initWithFile(path);
            LocalStorage::setBool(StorageKeys::isUseProxy, true);
        }
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(rightsOf(path), kOwnerFile);
        QCOMPARE(rightsOf(PathConstant::configDirPath()), kOwnerDir);
    }
};

QTEST_GUILESS_MAIN(TestFileUtils)
#include "tst_file_utils.moc"
