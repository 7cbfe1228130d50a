/*
 * Exercises the update logic: comparing version texts, deciding whether an offered version is
 * announced or forced, remembering a skipped version, and handling the files of an update. Records
 * are built from JSON by versionRecord(); tests needing a different record turn it back into JSON,
 * change keys and parse it again. Tests that touch storage or files create a TempInstall first,
 * and those that use stored values then call LocalStorage::init(). Tables hold the cases, with an
 * absent result as an outcome of its own.
 */
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "global/utils.h"
#include "support/temp_install.h"
#include "support/update_utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

// QtTest keeps table columns by meta type, so the optional has to be declared before it can be a
// column.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Only the version name and the lower bound vary. versionCode stays 120 in all rows, so differing
// answers can't come from it.
CheckVersionResponseData versionRecord(const QString& versionName, const QString& minVersionCode) {
    return CheckVersionResponseData::fromJson(Json{
        {"apkMd5", ""},
        {"apkSize", 0},
        {"createdAt", "2026-11-20T08:00:00Z"},
        {"downloadURL", "https://127.0.0.1/downloads/nuvro.zip"},
        {"id", 31},
        {"minVersionCode", minVersionCode.toStdString()},
        {"modifyContent", "Fixes"},
        {"type", "linux"},
        {"updateStatus", 1},
        {"updatedAt", "2026-11-21T09:30:00Z"},
        {"versionCode", 120},
        {"versionName", versionName.toStdString()},
    });
}

}  // namespace

class TestUpdateUtils : public QObject {
    Q_OBJECT

private slots:
    void compareVersion_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<std::optional<int>>("expected");
        // Marks pairs that can't be compared, which is distinct from 0 for equal versions.
        const std::optional<int> none;
        QTest::newRow("same text") << "1.4.2"
                                   << "1.4.2" << std::optional(0);
        // A part missing on one side counts as 0, so 1.2 and 1.2.0 are the same version.
        QTest::newRow("trailing zero part") << "1.2"
                                            << "1.2.0" << std::optional(0);
        QTest::newRow("trailing zero part, other side") << "1.2.0.0"
                                                        << "1.2" << std::optional(0);
        // As text "1.9" would sort after "1.10"; as numbers 9 < 10 gives -1.
        QTest::newRow("numbers, not text") << "1.9"
                                           << "1.10" << std::optional(-1);
        QTest::newRow("numbers, not text, other side") << "1.10"
                                                       << "1.9" << std::optional(1);
        QTest::newRow("longer and above zero") << "1.2.1"
                                               << "1.2" << std::optional(1);
        QTest::newRow("shorter against above zero") << "1.2"
                                                    << "1.2.1" << std::optional(-1);
        // 2 > 1 settles it; the later 9s on the right carry no weight.
        QTest::newRow("first difference decides") << "2"
                                                  << "1.9.9" << std::optional(1);
        QTest::newRow("leading zeros") << "1.02"
                                       << "1.2" << std::optional(0);
        QTest::newRow("deep part") << "1.0.0.0.1"
                                   << "1" << std::optional(1);
        // The first parts exceed the largest unsigned 64-bit number, 18446744073709551615, and
        // differ only in the last digit. Comparing them must still give 1, although the second
        // parts, 1 and 9, point the other way.
        QTest::newRow("beyond 64 bits") << "99999999999999999999.1"
                                        << "99999999999999999998.9" << std::optional(1);
        // Identical texts give 0 even if they are no version at all; a text with letters has no
        // result once the two sides differ.
        QTest::newRow("equal texts are never read") << "abc"
                                                    << "abc" << std::optional(0);
        QTest::newRow("letters") << "1.a"
                                 << "1.0" << none;
        QTest::newRow("letters on the right") << "1.0"
                                              << "1.2-beta" << none;
        QTest::newRow("empty part") << "1..2"
                                    << "1.2" << none;
        QTest::newRow("empty text") << ""
                                    << "1" << none;
        // QString's own number conversion takes a sign and leading blanks, so this row and the
        // next hold the stricter rule that a part consists of digits.
        QTest::newRow("sign") << "-1"
                              << "1" << none;
        QTest::newRow("blank") << " 1"
                               << "1" << none;
    }

    void compareVersion() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(Utils::compareVersion(a, b), expected);
    }

    // In these rows "001" is the answer when the running version is below the lower bound, "002"
    // when it is merely older than the offered one, and "003" when there is nothing to announce.
    void checkNeedUpdate_data() {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("versionName");
        QTest::addColumn<QString>("minVersionCode");
        QTest::addColumn<QString>("skipped");
        // True lets a skipped version silence the answer; false ignores the skip, as when the user
        // asks by hand.
        QTest::addColumn<bool>("isJudgeIgnore");
        QTest::addColumn<QString>("expected");  // empty: no result
        QTest::newRow("same version, other spelling") << "1.2"
                                                      << "1.2.0"
                                                      << ""
                                                      << "" << true << "003";
        QTest::newRow("parts as numbers") << "1.9"
                                          << "1.10"
                                          << ""
                                          << "" << true << "002";
        QTest::newRow("no lower bound is never forced") << "0.0.1"
                                                        << "2.0"
                                                        << ""
                                                        << "" << false << "002";
        QTest::newRow("below the lower bound") << "1.0.0"
                                               << "2.0"
                                               << "1.5"
                                               << "" << false << "001";
        // The bound is inclusive: 1.5 is not below 1.5, so the update is offered but not forced.
        QTest::newRow("at the lower bound") << "1.5"
                                            << "2.0"
                                            << "1.5"
                                            << "" << false << "002";
        QTest::newRow("newest running") << "2.0"
                                        << "2.0"
                                        << "1.5"
                                        << "" << true << "003";
        QTest::newRow("newer than offered") << "2.1"
                                            << "2.0"
                                            << "1.5"
                                            << "" << false << "003";
        // 1.0.0 is below the bound 2.0, which alone would give "001"; the stored skip of 2.0 wins
        // here. The next row differs only in the flag and gets "001".
        QTest::newRow("skipped stays silent even when forced") << "1.0.0"
                                                               << "2.0"
                                                               << "2.0"
                                                               << "2.0" << true << "003";
        QTest::newRow("skipped, asked by hand") << "1.0.0"
                                                << "2.0"
                                                << "2.0"
                                                << "2.0" << false << "001";
        // A skip holds for the named version alone: 1.9 in storage doesn't silence 2.0.
        QTest::newRow("another version was skipped") << "1.0.0"
                                                     << "2.0"
                                                     << ""
                                                     << "1.9" << true << "002";
        // When either the offered name or the lower bound can't be read as a version, there is no
        // answer at all rather than a guess.
        QTest::newRow("newest not a number") << "1.0.0"
                                             << "2.x"
                                             << ""
                                             << "" << false << "";
        QTest::newRow("lower bound not a number") << "1.0.0"
                                                  << "2.0"
                                                  << "v1"
                                                  << "" << false << "";
    }

    void checkNeedUpdate() {
        QFETCH(QString, running);
        QFETCH(QString, versionName);
        QFETCH(QString, minVersionCode);
        QFETCH(QString, skipped);
        QFETCH(bool, isJudgeIgnore);
        QFETCH(QString, expected);
        // Each row gets its own install before storage is initialised, so that a version skipped
        // in one row doesn't reach the next.
        TempInstall install;
        LocalStorage::init();
        // With nothing skipped the key is not written, so the row runs as for a user who never
        // skipped a version.
        if (!skipped.isEmpty()) {
            UpdateUtils::saveIgnoreVersionName(skipped);
        }
        const std::optional<QString> result = UpdateUtils::checkNeedUpdate(
            versionRecord(versionName, minVersionCode), isJudgeIgnore, running);
        // An absent result turns into an empty text here, which is how the table writes "no
        // result".
        QCOMPARE(result.value_or(QString()), expected);
    }

    void incompleteRecordHasNoResult() {
        TempInstall install;
        LocalStorage::init();
        // Takes a complete record and drops one key. Version 2.0 against 1.0.0 would otherwise be
        // an update, so the missing size is the only reason for the absent result.
        Json json = versionRecord("2.0", "").toJson();
        json.erase("apkSize");
        QVERIFY(!UpdateUtils::checkNeedUpdate(CheckVersionResponseData::fromJson(json), false,
                                              "1.0.0"));
    }

    void skippedVersionPersists() {
        TempInstall install;
        LocalStorage::init();
        QVERIFY(!UpdateUtils::isIgnoreUpdate("2.0"));
        UpdateUtils::saveIgnoreVersionName("2.0");
        // Initialising again makes the check rely on what was stored, not on what the first
        // session still held in memory.
        LocalStorage::init();
        QVERIFY(UpdateUtils::isIgnoreUpdate("2.0"));
        QVERIFY(!UpdateUtils::isIgnoreUpdate("2.1"));
        QCOMPARE(LocalStorage::getString("ignore_update_key"), QString("2.0"));
    }

    void backupFolderGoesWithEverythingInIt() {
        TempInstall install;
        // A folder inside the backup and a file inside that folder make sure the deletion is
        // recursive; a plain rmdir would fail on both.
        QVERIFY(QDir().mkpath(UpdateUtils::backupFolderPath() + "/nested"));
        QFile file(UpdateUtils::backupFolderPath() + "/nested/NuvroUpdate");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Windows doesn't delete a file that is still open, so the handle goes first.
        file.close();
        UpdateUtils::deleteUpdateBackup();
        QVERIFY(!QDir(UpdateUtils::backupFolderPath()).exists());
        // The deletion must stop at the backup folder and leave the install around it.
        QVERIFY(QDir(install.path()).exists());
        // Without a backup there is nothing to do.
        UpdateUtils::deleteUpdateBackup();
        // Covers both calls: neither the real deletion nor the one without a folder may log
        // anything.
        QVERIFY(install.logRecords().isEmpty());
    }

    void filesLieBesideTheExecutable() {
        TempInstall install;
        // Only the root is turned to native separators; the parts below it are joined with "/" on
        // all platforms.
        const QString root = QDir::toNativeSeparators(install.path());
        QCOMPARE(UpdateUtils::zipFolderPath(), root + "/new_version");
        QCOMPARE(UpdateUtils::archivePath(), root + "/new_version/new_version.zip");
        QCOMPARE(UpdateUtils::updaterFolderPath(), root + "/update");
        QCOMPARE(UpdateUtils::backupFolderPath(), root + "/updateBackup");
        // The updater is expected in the backup folder, not in the folder that updaterFolderPath()
        // names.
        QCOMPARE(UpdateUtils::updaterProgramPath(), root + "/updateBackup/NuvroUpdate");
    }

    // The archive is only accepted as the record describes it; anything else is deleted.
    void archiveCheck_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("md5");  // "good": the archive's own, in upper case
        QTest::addColumn<qint64>("size");  // -1: the archive's own
        QTest::addColumn<bool>("accepted");
        QTest::newRow("matching") << "https://h/a.zip"
                                  << "good" << qint64(-1) << true;
        // A size of 0 counts as "not given" and skips the size comparison; the digest still has to
        // match.
        QTest::newRow("no size given") << "https://h/a.zip"
                                       << "good" << qint64(0) << true;
        // The test archive has 15 bytes, so 3 contradicts it even though the digest is right.
        QTest::newRow("other size") << "https://h/a.zip"
                                    << "good" << qint64(3) << false;
        QTest::newRow("other digest") << "https://h/a.zip"
                                      << "00000000000000000000000000000000" << qint64(-1) << false;
        // Unlike the size, the digest can't be left out: an empty one is a refusal.
        QTest::newRow("no digest") << "https://h/a.zip"
                                   << "" << qint64(-1) << false;
        // Digest and size both match here, so the refusal comes from the address scheme alone.
        QTest::newRow("plain http") << "http://h/a.zip"
                                    << "good" << qint64(-1) << false;
    }

    void archiveCheck() {
        QFETCH(QString, url);
        QFETCH(QString, md5);
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        TempInstall install;
        const QByteArray bytes = "PK\x03\x04 an archive";
        QVERIFY(QDir().mkpath(UpdateUtils::zipFolderPath()));
        QFile archive(UpdateUtils::archivePath());
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write(bytes);
        // Closing flushes QFile's buffer; before that the check could read a file shorter than the
        // record says.
        archive.close();
        Json json = versionRecord("2.0", "").toJson();
        json["downloadURL"] = url.toStdString();
        // The digest is given in upper case while toHex() yields lower case, so the comparison has
        // to disregard case.
        json["apkMd5"] = md5 == "good" ? QCryptographicHash::hash(bytes, QCryptographicHash::Md5)
                                             .toHex()
                                             .toUpper()
                                             .toStdString()
                                       : md5.toStdString();
        json["apkSize"] = size < 0 ? bytes.size() : size;
        const auto record = CheckVersionResponseData::fromJson(json);
        QCOMPARE(UpdateUtils::checkArchive(record), accepted);
        // A refused archive must be gone afterwards and an accepted one must still be there, so
        // one flag serves both checks.
        QCOMPARE(QFile::exists(UpdateUtils::archivePath()), accepted);
    }
};

QTEST_GUILESS_MAIN(TestUpdateUtils)
#include "tst_update_utils.moc"
