/*
 * Checks how user data is sealed, where its key is kept and how sealed data is told from plain
 * data. LinuxDataProtection gets a fake secret service, whose answers and counters the tests
 * control, and the path of a key file. The tests call prepare() first, which finds or creates the
 * key, and then protect() and unprotect(). Two objects built on the same service and file stand
 * for two runs of the client. UserDataProtection holds one such object for the whole process until
 * install(nullptr) drops it.
 */
#include "base/aes_gcm.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/user_data_protection.h"
#include "support/temp_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A secret service as the desktop would answer it; counts what the client asks.
struct FakeSecretService {
    // The defaults describe a working service that holds no key yet, as on a first run.
    SecretStore::Status status = SecretStore::Status::notFound;
    QByteArray value;
    bool acceptsWrites = true;
    int reads = 0;
    int writes = 0;
};

class FakeSecretStore : public SecretStore {
public:
    explicit FakeSecretStore(FakeSecretService& service) : service_(service) {}
    QCoro::Task<Secret> read() override {
        ++service_.reads;
        co_return Secret{service_.status, service_.value, {}};
    }
    QCoro::Task<bool> write(const QByteArray& value) override {
        ++service_.writes;
        // A refused write is counted but leaves status and value alone, so a later read still
        // finds no key.
        if (!service_.acceptsWrites) {
            co_return false;
        }
        service_.status = Status::found;
        service_.value = value;
        co_return true;
    }

private:
    // Held by reference so that a second store sees what the first one wrote and the test can read
    // the counters. The service must therefore outlive the stores made for it.
    FakeSecretService& service_;
};

std::unique_ptr<LinuxDataProtection> protectionWith(FakeSecretService& service,
                                                    const QString& keyFile) {
    return std::make_unique<LinuxDataProtection>(std::make_unique<FakeSecretStore>(service),
                                                 keyFile);
}

bool prepared(DataProtection& protection) {
    return QCoro::waitFor(protection.prepare());
}

// The rights of a file as the owner, the group and others see them.
QFile::Permissions rightsOf(const QString& path) {
    // Besides the owner's rights Qt reports those of the current user in flags of their own. They
    // are masked out so that the result can be compared with the owner flags alone.
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestUserDataProtection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The real keychain test below must find no session bus, whatever this machine runs.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nuvro-test-bus");
    }

    void sealedBlobsOpenOnlyUnchangedUnderTheirKey() {
        const QByteArray key = AesGcm::randomBytes(AesGcm::kKeySize);
        const QByteArray plain = "{\"token\":\"secret-token\"}";
        const auto sealed = AesGcm::seal(key, plain);
        QVERIFY(sealed);
        QVERIFY(!sealed->contains("secret-token"));
        QCOMPARE(AesGcm::open(key, *sealed), std::optional<QByteArray>(plain));
        // Two seals of the same text differ (fresh nonce each time).
        QVERIFY(*AesGcm::seal(key, plain) != *sealed);

        QByteArray tampered = *sealed;
        // Flipping a single bit of the last byte must be enough to make opening fail.
        tampered[tampered.size() - 1] = char(tampered.back() ^ 1);
        QVERIFY(!AesGcm::open(key, tampered));
        QVERIFY(!AesGcm::open(AesGcm::randomBytes(AesGcm::kKeySize), *sealed));
        QVERIFY(!AesGcm::open(key, sealed->left(20)));
        // AES itself knows 16-byte keys, but this code accepts only its own key size and refuses
        // to seal with any other.
        QVERIFY(!AesGcm::seal(key.left(16), plain));
        // Sealing nothing is allowed. The result is an empty text, which differs from the empty
        // optional that stands for failure.
        QCOMPARE(AesGcm::open(key, *AesGcm::seal(key, QByteArray())), QByteArray());
    }

    void keyComesFromTheSecretServiceOrAPrivateFile_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("acceptsWrites");
        QTest::addColumn<bool>("keyFileExpected");
        QTest::newRow("key kept by the service")
            << int(SecretStore::Status::found) << true << false;
        QTest::newRow("first run with a service")
            << int(SecretStore::Status::notFound) << true << false;
        // The fake would accept a write here, so it is the status alone that sends the key to the
        // file.
        QTest::newRow("no secret service") << int(SecretStore::Status::unavailable) << true << true;
        QTest::newRow("service refuses to store")
            << int(SecretStore::Status::notFound) << false << true;
    }

    void keyComesFromTheSecretServiceOrAPrivateFile() {
        QFETCH(int, status);
        QFETCH(bool, acceptsWrites);
        QFETCH(bool, keyFileExpected);
        TempInstall install;
        const QString keyFile = install.path() + "/home/nuvro/user-data.key";
        FakeSecretService service;
        service.status = SecretStore::Status(status);
        service.acceptsWrites = acceptsWrites;
        // A service that claims to have a key must return one of the right size.
        if (service.status == SecretStore::Status::found) {
            service.value = AesGcm::randomBytes(AesGcm::kKeySize);
        }

        auto first = protectionWith(service, keyFile);
        QVERIFY(prepared(*first));
        const auto sealed = first->protect("session");
        QVERIFY(sealed);
        QCOMPARE(QFile::exists(keyFile), keyFileExpected);
        if (keyFileExpected) {
            QCOMPARE(rightsOf(keyFile), QFile::ReadOwner | QFile::WriteOwner);
            QCOMPARE(install.logRecords().filter("), the user data key is kept in").size(), 1);
        } else {
            QVERIFY(install.logRecords().filter("), the user data key is kept in").isEmpty());
        }

        // The next run of the client finds the same key and opens what this one sealed.
        auto next = protectionWith(service, keyFile);
        QVERIFY(prepared(*next));
        QCOMPARE(next->unprotect(*sealed), std::optional<QByteArray>("session"));
        // The message belongs to the creation of the key file. The second run finds the file and
        // adds no message, so the count stays at 1.
        QCOMPARE(install.logRecords().filter("), the user data key is kept in").size(),
                 keyFileExpected ? 1 : 0);
    }

    void anExistingKeyFileStaysTheKeysHome() {
        TempInstall install;
        const QString keyFile = install.path() + "/user-data.key";
        FakeSecretService noService;
        noService.status = SecretStore::Status::unavailable;
        auto first = protectionWith(noService, keyFile);
        QVERIFY(prepared(*first));
        const auto sealed = first->protect("session");
        // Others may read the file now. The next prepare() has to take that right away again, as
        // the last check of this test shows.
        QFile::setPermissions(keyFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

        // A secret service that appeared later is not asked: the data stays readable.
        FakeSecretService service;
        auto next = protectionWith(service, keyFile);
        QVERIFY(prepared(*next));
        // This service has no key but would accept one. Asking it first could lead to a new key,
        // and what the old one sealed would no longer open.
        QCOMPARE(service.reads, 0);
        QCOMPARE(next->unprotect(*sealed), std::optional<QByteArray>("session"));
        QCOMPARE(rightsOf(keyFile), QFile::ReadOwner | QFile::WriteOwner);
    }

    void aDamagedKeyFileIsKeptAsideAndReplaced() {
        TempInstall install;
        const QString keyFile = install.path() + "/user-data.key";
        QFile file(keyFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five bytes cannot be a key. The content must survive under the ".damaged" name while a
        // new key of full size takes its place.
        file.write("short");
        file.close();
        FakeSecretService noService;
        noService.status = SecretStore::Status::unavailable;
        auto protection = protectionWith(noService, keyFile);
        QVERIFY(prepared(*protection));
        QCOMPARE(fileBytes(keyFile).size(), AesGcm::kKeySize);
        QCOMPARE(fileBytes(keyFile + ".damaged"), QByteArray("short"));
        QVERIFY(protection->protect("x"));
    }

    // Neither an unanswered secret service nor an unreadable key file may cost the user the
    // key that sealed their data: nothing is replaced, and this run has no key.
    void aKeyThatCannotBeReachedNowIsNeverReplaced_data() {
        QTest::addColumn<bool>("keyFileUnreadable");
        QTest::addColumn<int>("status");
        // Unlike "unavailable", this status means that a service may well hold the key but did not
        // give it. Falling back to a new key file would leave the existing data sealed under a key
        // nobody uses.
        QTest::newRow("unlock cancelled or bus time-out")
            << false << int(SecretStore::Status::failed);
        QTest::newRow("key file unreadable, no service")
            << true << int(SecretStore::Status::unavailable);
        // The service truly has no key, but the unreadable file may hold one. So no new key may be
        // written to the service either, and writes stays 0.
        QTest::newRow("key file unreadable, service has none")
            << true << int(SecretStore::Status::notFound);
    }

    void aKeyThatCannotBeReachedNowIsNeverReplaced() {
        QFETCH(bool, keyFileUnreadable);
        QFETCH(int, status);
        TempInstall install;
        const QString keyFile = install.path() + "/user-data.key";
        if (keyFileUnreadable) {
            // A folder where the file should be: unreadable even for root, as tests may run.
            QVERIFY(QDir().mkpath(keyFile));
        }
        FakeSecretService service;
        service.status = SecretStore::Status(status);
        auto protection = protectionWith(service, keyFile);
        QVERIFY(!prepared(*protection));
        QCOMPARE(service.writes, 0);
        QCOMPARE(QFileInfo(keyFile).isDir(), keyFileUnreadable);
        // In the row without a folder this shows that no key file was created; in the others, that
        // the folder is still in place.
        QCOMPARE(QFileInfo::exists(keyFile), keyFileUnreadable);
        QVERIFY(!install.logRecords().filter("the user data stays sealed").isEmpty());
    }

    void withoutASessionBusTheKeychainIsUnavailable() {
        KeychainSecretStore store("NuvroTest", "user-data-key");
        TempInstall install;
        const SecretStore::Secret secret = QCoro::waitFor(store.read());
        // The status must be "unavailable" and not "failed", since only the former lets the key
        // file take over. It relies on the bus address set in initTestCase().
        QCOMPARE(int(secret.status), int(SecretStore::Status::unavailable));
    }

    void protectedDataIsToldApartFromPlainData() {
        UserDataProtection::install(nullptr);
        // With nothing installed the result is empty; the data is not handed back unsealed.
        QVERIFY(!UserDataProtection::protect("x"));
        QVERIFY(!UserDataProtection::protectText("x"));

        TempInstall install;
        FakeSecretService service;
        auto protection = protectionWith(service, install.path() + "/key");
        QVERIFY(prepared(*protection));
        // Ownership moves to UserDataProtection and the local pointer is empty afterwards, so
        // prepare() had to be called before.
        UserDataProtection::install(std::move(protection));

        const QByteArray json = "{\"token\":\"t\"}";
        const auto sealed = UserDataProtection::protect(json);
        QVERIFY(sealed);
        QVERIFY(UserDataProtection::isProtected(*sealed));
        QVERIFY(!UserDataProtection::isProtected(json));
        QCOMPARE(UserDataProtection::unprotect(*sealed), std::optional<QByteArray>(json));
        // Plain data is refused, not passed through, so a caller that may meet both kinds has to
        // ask isProtected() first.
        QVERIFY(!UserDataProtection::unprotect(json));

        const auto text = UserDataProtection::protectText("pässword");
        QVERIFY(text);
        QVERIFY(UserDataProtection::isProtectedText(*text));
        QVERIFY(!text->contains("pässword"));
        QCOMPARE(UserDataProtection::unprotectText(*text), std::optional<QString>("pässword"));
        QVERIFY(!UserDataProtection::unprotectText("pässword"));
        // The prefix alone is not enough: "%%%" is not Base64. The next case decodes well and has
        // the right header, but the two bytes after it are no sealed data. Both must give an empty
        // result.
        QVERIFY(!UserDataProtection::unprotectText("protected:%%%"));
        QVERIFY(!UserDataProtection::unprotectText(
            "protected:" + QString(QByteArray("NUVRO-PROTECTED/1\nxx").toBase64())));
        // The installed object still refers to the local service, so it has to go before this
        // function returns.
        UserDataProtection::install(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestUserDataProtection)
#include "tst_user_data_protection.moc"
