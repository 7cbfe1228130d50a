/*
 * Exercises the signed-in user's record, which lives in memory in UserUtils::userModule() and on
 * disk in the user info file. checkUserLogin() fills the memory from the file,
 * updateUserInfoFile() writes the memory back in protected form, and clearUserCache() empties
 * both. The tests look at the raw bytes of the file as well as at the results, because a token
 * must not appear there in plain text. A TempInstall is created before files are touched.
 */
#include "account/remembered_credentials.h"
#include "account/user_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/user_data_protection.h"
#include "support/temp_install.h"
#include "support/test_data_protection.h"

#include <QFile>
#include <QTest>

namespace {

// Carries two different tokens, so that a test can search the bytes of the file for either of
// them.
const QByteArray kRecord =
    "{\"uuid\":\"u-1\",\"email\":\"me@example.com\",\"companyID\":3,\"groupID\":4,"
    "\"token\":\"session-token\",\"baseToken\":\"base-token\",\"loginType\":\"google\"}";

// A failing QVERIFY returns from this helper alone. The failure is recorded, but the test that
// called it goes on to its next line.
void writeUserFile(const QByteArray& bytes) {
    QVERIFY(FileUtils::getFile(PathConstant::userInfoFilePath(), true));
    QFile file(PathConstant::userInfoFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or can't be opened reads as empty, so a test that has to tell the two
// apart also checks that the file exists.
QByteArray userFile() {
    QFile file(PathConstant::userInfoFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestUserUtils : public QObject {
    Q_OBJECT

private slots:
    // The record is shared by the whole process. Qt Test calls init() before each test function
    // and each data row, so a record restored by one row can't make the next one pass.
    void init() { UserUtils::userModule().set(std::nullopt); }

    void aSavedSignInIsRestoredOnlyWithAToken_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("restored");
        QTest::newRow("protected record") << kRecord << true << true;
        QTest::newRow("plain record of an earlier version") << kRecord << false << true;
        // A marker meaning that no file is written, unlike the next row, where the file exists
        // with zero bytes.
        QTest::newRow("missing file") << QByteArray("<none>") << false << false;
        QTest::newRow("empty file") << QByteArray() << false << false;
        QTest::newRow("not json") << QByteArray("{\"token\":") << false << false;
        QTest::newRow("protected, not json") << QByteArray("token") << true << false;
        // Valid JSON with a token inside, but the top level is an array and not a record.
        QTest::newRow("array") << QByteArray("[{\"token\":\"t\"}]") << false << false;
        QTest::newRow("empty token")
            << QByteArray("{\"uuid\":\"u\",\"token\":\"\"}") << true << false;
        QTest::newRow("no token") << QByteArray("{\"uuid\":\"u\"}") << true << false;
        // Written as it stands: the header claims protection, but the current protection didn't
        // produce the rest, so it must not be opened.
        QTest::newRow("sealed by someone else")
            << QByteArray("NUVRO-PROTECTED/1\n0123456789abcdef0123456789abcdef") << false << false;
    }

    void aSavedSignInIsRestoredOnlyWithAToken() {
        QFETCH(QByteArray, content);
        QFETCH(bool, protect);
        QFETCH(bool, restored);
        TempInstall install;
        ScopedDataProtection protection;
        LocalStorage::init();
        if (content != "<none>") {
            writeUserFile(protect ? *UserDataProtection::protect(content) : content);
        }
        // The return value and the record in memory must agree: a refused file leaves the module
        // empty, not partly filled.
        QCOMPARE(UserUtils::checkUserLogin(), restored);
        QCOMPARE(UserUtils::userModule().value().has_value(), restored);
        if (restored) {
            QCOMPARE(UserUtils::getToken(), QString("session-token"));
            QCOMPARE(UserUtils::userModule().value()->loginType, std::optional<QString>("google"));
            // Whatever the file was, it is protected from now on.
            QVERIFY(UserDataProtection::isProtected(userFile()));
            QVERIFY(!userFile().contains("session-token"));
            // A record in memory is enough from then on.
            QFile::remove(PathConstant::userInfoFilePath());
            QVERIFY(UserUtils::checkUserLogin());
        }
    }

    void theRestoreReadsTheRememberedCredentials() {
        TempInstall install;
        ScopedDataProtection protection;
        LocalStorage::init();
        // The credentials outlive a single test, so they are cleared first. The order matters,
        // because clear() also empties the stored values that the next two lines set.
        RememberedCredentials::clear();
        LocalStorage::setString(StorageKeys::account, "me@example.com");
        LocalStorage::setString(StorageKeys::password, *UserDataProtection::protectText("pw1!"));
        writeUserFile(*UserDataProtection::protect(kRecord));
        QVERIFY(UserUtils::checkUserLogin());
        QCOMPARE(RememberedCredentials::account(), QString("me@example.com"));
        QCOMPARE(RememberedCredentials::password(), QString("pw1!"));
    }

    void theUserFileIsWrittenOnlyProtected() {
        TempInstall install;
        UserInfoResponseData user = UserInfoResponseData::fromJson(Json::parse(kRecord.data()));
        UserUtils::userModule().set(user);
        {
            ScopedDataProtection protection;
            QVERIFY(UserUtils::updateUserInfoFile());
            QVERIFY(UserDataProtection::isProtected(userFile()));
            // Neither token may be readable in the file; the protection covers the whole record
            // and not just the session token.
            QVERIFY(!userFile().contains("session-token"));
            QVERIFY(!userFile().contains("base-token"));
            // A new token is kept in memory until the next write.
            UserUtils::refreshToken("new-token");
            QCOMPARE(UserUtils::getToken(), QString("new-token"));
            QVERIFY(UserUtils::updateUserInfoFile());
            // Opening the file again shows that the second write took the refreshed token from
            // memory. It has to happen inside this scope, while the protection is there.
            QVERIFY(UserDataProtection::unprotect(userFile())->contains("new-token"));
        }
        // Outside the scope nothing can be protected. The write must then report false and leave
        // the earlier bytes in place, neither falling back to plain text nor emptying the file.
        const QByteArray before = userFile();
        QVERIFY(!UserUtils::updateUserInfoFile());
        QCOMPARE(userFile(), before);
    }

    // The field is a negative, so the answer is its inverse: pwdIsNull false means that there is a
    // password. A missing field or a missing record counts as having none.
    void hasPasswordOnlyWhenTheRecordSaysSo_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("hasPassword");
        QTest::newRow("nobody") << QByteArray() << false;
        QTest::newRow("not said") << QByteArray("{}") << false;
        QTest::newRow("no password") << QByteArray("{\"pwdIsNull\":true}") << false;
        QTest::newRow("password") << QByteArray("{\"pwdIsNull\":false}") << true;
    }

    void hasPasswordOnlyWhenTheRecordSaysSo() {
        QFETCH(QByteArray, record);
        QFETCH(bool, hasPassword);
        // The "nobody" row sets no record and relies on init() having emptied the module.
        if (!record.isEmpty()) {
            UserUtils::userModule().set(UserInfoResponseData::fromJson(Json::parse(record.data())));
        }
        QCOMPARE(UserUtils::hasPassword(), hasPassword);
    }

    void forgettingTheSessionClearsEveryTrace() {
        TempInstall install;
        ScopedDataProtection protection;
        LocalStorage::init();
        UserUtils::userModule().set(UserInfoResponseData::fromJson(Json::parse(kRecord.data())));
        QVERIFY(UserUtils::updateUserInfoFile());
        // The chosen location is held twice, as text in LocalStorage and as an object in
        // GlobalState. Both are filled here so that clearing just one of them would be noticed.
        LocalStorage::setString(StorageKeys::selectedLocation, "{\"city\":\"Oslo\"}");
        LocalStorage::setString(StorageKeys::account, "me@example.com");
        GlobalState::instance().selectedLocation.set(
            DropOffPointsResponseArray::fromJson(Json::parse("{\"city\":\"Oslo\"}")));
        FileUtils::writeFile("{\"mixed-port\":1}", PathConstant::configFilePath());

        UserUtils::clearUserCache();
        QVERIFY(!UserUtils::userModule().value());
        QCOMPARE(userFile(), QByteArray());
        // The file is emptied and not removed. userFile() returns nothing in either case, so its
        // existence needs a check of its own.
        QVERIFY(QFile::exists(PathConstant::userInfoFilePath()));
        QCOMPARE(LocalStorage::getString(StorageKeys::selectedLocation), QString());
        QVERIFY(!GlobalState::instance().selectedLocation.value());
        QCOMPARE(FileUtils::readFile(PathConstant::configFilePath()), QString());
        // The remembered e-mail is the sign-out's business, not the session's.
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("me@example.com"));
        // Neither the memory nor the file can bring the session back after the clearing.
        QVERIFY(!UserUtils::checkUserLogin());
    }
};

QTEST_GUILESS_MAIN(TestUserUtils)
#include "tst_user_utils.moc"
