// The configuration file written from the cached configuration and rules: when it is written,
// what a failed build leaves, and the rebuild after another location was chosen.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "platform/linux/linux_client.h"
#include "support/platform_fixture.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QFileInfo>
#include <QTest>

namespace {

// Both router-id and source start as "svc" so that a test can tell which of them a build replaced.
// With no location stored, router-id becomes "user-router" while source stays "svc".
PickUpPointConfigResponseData serviceConfig() {
    return PickUpPointConfigResponseData::fromJson(Json::parse(R"({
        "proxies": [{"name": "p", "server": "s.example", "port": "443", "router-id": "svc",
                     "source": "svc", "is-default": true}],
        "tun": {"enable": true, "auto-detect-interface": true, "dns-hijack": true,
                "auto-route": true},
        "mixed-port": 7890})"));
}

// The middle rule is the one that depends on the location: it goes when a jp- node is chosen. The
// list size alone, 3 or 2, therefore shows whether the choice reached the build.
GroupRuleResponseData serviceRules() {
    GroupRuleResponseData rules;
    rules.defaultRule = std::vector<QString>{"D", "GEOIP,JP,DIRECT", "MATCH,smart"};
    return rules;
}

// Blocks on the coroutine, running an event loop until it ends, so the tests can check the file
// straight after the call.
bool handleConfig() {
    return QCoro::waitFor(ConnectUtils::handleConfig());
}

// With the last argument false, text that does not parse gives a discarded value instead of an
// exception, so a bad file shows up as a failed comparison.
Json writtenDocument() {
    return Json::parse(FileUtils::readFile(PathConstant::configFilePath()).toStdString(), nullptr,
                       false);
}

}  // namespace

class TestConnectUtilsConfig : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    // Members are built in declaration order and destroyed in reverse, so the temporary install
    // exists for the whole life of the platform fixture.
    PlatformFixture platform_{std::make_unique<LinuxClient>()};

private slots:
    // Runs once for the class, so stored keys outlive a single test; init() has to remove the
    // location itself.
    void initTestCase() { LocalStorage::initWithFile(install_.path() + "/config_sp.json"); }

    // Runs before each test and before each data row. The user, the cached pair, the stored
    // location and the file are all shared between tests, so each one is put back to a known start
    // here.
    void init() {
        UserInfoResponseData user;
        user.token = QStringLiteral("tok-1");
        user.routerName = QStringLiteral("user-router");
        UserUtils::userModule().set(user);
        ConnectUtils::cachedConfig = serviceConfig();
        ConnectUtils::cachedRules = serviceRules();
        LocalStorage::remove(StorageKeys::selectedLocation);
        // A file left by an earlier test would make the check for "nothing written" fail.
        QFile::remove(PathConstant::configFilePath());
    }

    // The three rows are the combinations with something missing; the case with both parts cached
    // is covered by writesTheDocumentWhole.
    void nothingCachedWritesNothing_data() {
        QTest::addColumn<bool>("withConfig");
        QTest::addColumn<bool>("withRules");
        QTest::newRow("neither") << false << false;
        QTest::newRow("no rules") << true << false;
        QTest::newRow("no configuration") << false << true;
    }
    void nothingCachedWritesNothing() {
        QFETCH(bool, withConfig);
        QFETCH(bool, withRules);
        if (!withConfig) {
            ConnectUtils::cachedConfig.reset();
        }
        if (!withRules) {
            ConnectUtils::cachedRules.reset();
        }
        QVERIFY(!handleConfig());
        QVERIFY(!QFileInfo::exists(PathConstant::configFilePath()));
    }

    void writesTheDocumentWhole() {
        QVERIFY(handleConfig());
        const Json document = writtenDocument();
        QCOMPARE(document["mixed-port"], 7890);
        QCOMPARE(document["rules"], Json({"D", "GEOIP,JP,DIRECT", "MATCH,smart"}));
        // The cached proxy says "svc", so this value can come only from the routerName of the
        // signed-in user.
        QCOMPARE(document["proxies"][0]["router-id"], "user-router");
        // Compact text, and no temporary file left beside it.
        QVERIFY(!FileUtils::readFile(PathConstant::configFilePath()).contains('\n'));
        // The pattern ends in a wildcard, so a leftover such as config.yaml.tmp would be listed as
        // well and break the comparison.
        QCOMPARE(QDir(PathConstant::configDirPath()).entryList({"config.yaml*"}, QDir::Files),
                 QStringList{"config.yaml"});
    }

    // A build that cannot be completed leaves the previous document in place.
    void incompleteDocumentKeepsThePreviousFile() {
        QVERIFY(handleConfig());
        const QString previous = FileUtils::readFile(PathConstant::configFilePath());
        // Empties one required member of the cached copy after a good build, so the second build
        // has a previous file to keep.
        ConnectUtils::cachedConfig->tun->dnsHijack.reset();
        QVERIFY(!handleConfig());
        QCOMPARE(FileUtils::readFile(PathConstant::configFilePath()), previous);
        QVERIFY(!install_.logRecords().filter("lacks dns-hijack").isEmpty());
    }

    // A location chosen after the fetch changes the next build; the cached pair serves it.
    void rebuildFollowsTheStoredLocation() {
        QVERIFY(handleConfig());
        QCOMPARE(writtenDocument()["rules"].size(), 3u);

        // Just the node code and the router name are filled in, and they are enough: source takes
        // the first, router-id the second, and GEOIP,JP,DIRECT drops out of the rules.
        DropOffPointsResponseArray tokyo;
        tokyo.ZNodeCode = QStringLiteral("jp-tyo-01");
        tokyo.routerName = QStringLiteral("router-tyo");
        LocalStorage::setObj(StorageKeys::selectedLocation, tokyo);
        // The cached pair is not set again between the three builds. If a build removed the rule
        // from the cached list itself, the last check would find 2 rules instead of 3.
        QVERIFY(handleConfig());
        Json document = writtenDocument();
        QCOMPARE(document["rules"], Json({"D", "MATCH,smart"}));
        QCOMPARE(document["proxies"][0]["source"], "jp-tyo-01");
        QCOMPARE(document["proxies"][0]["router-id"], "router-tyo");

        // Smart is stored as the text "null".
        LocalStorage::setString(StorageKeys::selectedLocation, "null");
        QVERIFY(handleConfig());
        document = writtenDocument();
        QCOMPARE(document["proxies"][0]["source"], "svc");
        QCOMPARE(document["rules"].size(), 3u);
    }

    void decryptsWithTheUsersKey() {
        // Works on a copy: the module changes when set() is called, not when uuid is assigned.
        auto user = *UserUtils::userModule().value();
        user.uuid = QStringLiteral("u-7");
        UserUtils::userModule().set(user);
        const QString key = *EncryptUtils::getAESSecret(QStringLiteral("u-7"));
        // The test encrypts with the key derived from "u-7" and the configured IV. The plain text
        // comes back only if handleDecryptConfig derives the same key from the signed-in user.
        const QByteArray cipher = EncryptUtils::aesEncryptBytes(
            "{\"array\":[]}", key.toUtf8(), AppConfig::instance().environment.aesIv.toUtf8());
        QCOMPARE(ConnectUtils::handleDecryptConfig(QString::fromLatin1(cipher.toBase64())),
                 QString("{\"array\":[]}"));
        // The same cipher text now yields an empty string, because without a user there is no uuid
        // to derive the key from. The next init() would sign the user in again.
        UserUtils::userModule().set(std::nullopt);
        QCOMPARE(ConnectUtils::handleDecryptConfig(QString::fromLatin1(cipher.toBase64())),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestConnectUtilsConfig)
#include "tst_connect_utils_config.moc"
