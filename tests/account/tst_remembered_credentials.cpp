/*
 * Follows the remembered account and password between memory, LocalStorage and the user's data
 * protection. A TempInstall comes before LocalStorage::init(), so the storage belongs to the test.
 * ScopedDataProtection makes protecting work while it is in scope, and leaving that scope is how a
 * test reaches the case where a password can't be protected.
 */
#include "account/remembered_credentials.h"
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "platform/user_data_protection.h"
#include "support/temp_install.h"
#include "support/test_data_protection.h"

#include <QTest>

class TestRememberedCredentials : public QObject {
    Q_OBJECT

private slots:
    void storedPasswordsAreReadInEveryForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        // Protected values are made under the protection of the test itself.
        QTest::newRow("protected") << QString("<protect>") << "S3cret!pw";
        QTest::newRow("earlier version") << EncryptUtils::aesEncrypt("S3cret!pw") << "S3cret!pw";
        QTest::newRow("nothing") << QString() << QString();
        // Text that can't be opened, with the protected prefix or without, yields an empty
        // password; the account stored beside it must still load.
        QTest::newRow("damaged protected") << QString("protected:AAAA") << QString();
        QTest::newRow("not AES text") << QString("plain") << QString();
    }

    void storedPasswordsAreReadInEveryForm() {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        TempInstall install;
        ScopedDataProtection protection;
        // The data function runs before the protection object exists, so the row carries a marker
        // and the real value is made here.
        if (stored == "<protect>") {
            stored = *UserDataProtection::protectText(password);
        }
        LocalStorage::init();
        LocalStorage::setString(StorageKeys::account, "me@example.com");
        LocalStorage::setString(StorageKeys::password, stored);
        RememberedCredentials::load();
        QCOMPARE(RememberedCredentials::account(), QString("me@example.com"));
        QCOMPARE(RememberedCredentials::password(), password);
    }

    void thePasswordIsStoredOnlyProtected() {
        TempInstall install;
        LocalStorage::init();
        {
            ScopedDataProtection protection;
            QVERIFY(RememberedCredentials::remember("me@example.com", "S3cret!pw"));
            // Reading the raw file shows what reaches the disk: the account in plain text, the
            // password not.
            const QString file = FileUtils::readFile(PathConstant::windowsSpFilePath());
            QVERIFY(file.contains("me@example.com"));
            QVERIFY(!file.contains("S3cret!pw"));
            RememberedCredentials::load();
            QCOMPARE(RememberedCredentials::password(), QString("S3cret!pw"));
        }
        // Without the user's protection the password is not stored at all.
        QVERIFY(!RememberedCredentials::remember("other@example.com", "An0ther!pw"));
        // Although remember() returned false, the new account is stored and the new password stays
        // in memory. The stored password is emptied, so the old one isn't left beside an account
        // it doesn't belong to.
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("other@example.com"));
        QCOMPARE(LocalStorage::getString(StorageKeys::password), QString());
        QCOMPARE(RememberedCredentials::password(), QString("An0ther!pw"));
    }

    void signOutWritesBackOrClears() {
        TempInstall install;
        LocalStorage::init();
        ScopedDataProtection protection;
        RememberedCredentials::remember("me@example.com", "S3cret!pw");
        // Emptied behind the back of RememberedCredentials, so the address can return to storage
        // only from its copy in memory.
        LocalStorage::setString(StorageKeys::account, QString());
        QVERIFY(RememberedCredentials::writeBack());
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("me@example.com"));
        // The stored text is in protected form, so it goes through passwordOf() before it is
        // compared.
        QCOMPARE(RememberedCredentials::passwordOf(LocalStorage::getString(StorageKeys::password)),
                 QString("S3cret!pw"));

        // Clearing has to reach both places, or a later writeBack() could restore the values from
        // memory.
        RememberedCredentials::clear();
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString());
        QCOMPARE(LocalStorage::getString(StorageKeys::password), QString());
        QCOMPARE(RememberedCredentials::account(), QString());
    }
};

QTEST_GUILESS_MAIN(TestRememberedCredentials)
#include "tst_remembered_credentials.moc"
