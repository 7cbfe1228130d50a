// The configuration road of a connection against the reference service and the reference core:
// the public-IP record picks the country, configuration and rules are fetched and cached, the
// core's configuration is written, and the reference core started on it serves the proxy at
// "mixed-port".
#include "account/user_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "global/view_hooks.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_client.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"
#include "support/echo_server.h"
#include "support/reference_core.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QTest>
#include <csignal>

// Drives ConnectUtils directly, without a window or a button: fetch fills the two caches,
// handleConfig writes the file from them, and the last test starts a core on it. One installation
// serves all tests, so init has to clear the saved and cached data.
class TestConnectionConfig : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    ReferenceService service_;
    QStringList toasts_;

    using Json = ReferenceService::Json;

    // The country of the newest request to `path`.
    QString countryAsked(const QString& path) {
        // The journal runs from oldest to newest, hence back(). The result is empty both when
        // nothing was asked and when the request named no country.
        const Json requests = service_.requestsTo("/brimsel/api" + path);
        if (requests.empty()) {
            return QString();
        }
        return QString::fromStdString(requests.back()["query"].value("country", ""));
    }

    // Blocks until the coroutine has finished. True means that configuration and rules are both
    // cached, false that the caches were left as they were.
    bool fetch() { return QCoro::waitFor(ConnectUtils::getConfigAndRules()); }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        // Collects the messages that would be shown as toasts, so that a test can also prove that
        // there were none.
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_ << text; };
        ClientManager::client = std::make_unique<LinuxClient>();
        PlatformNativeUtils::platformNativeFunction = std::make_unique<LinuxNativeUtils>();
    }
    // These objects are held in statics; releasing them here ends them while the application
    // object still exists.
    void cleanupTestCase() {
        ClientManager::client.reset();
        PlatformNativeUtils::platformNativeFunction.reset();
        UserUtils::userModule().set(std::nullopt);
    }

    void init() {
        QVERIFY(service_.reset());
        toasts_.clear();
        // The storage file is shared by all tests, and a record saved by an earlier one would
        // otherwise supply the country.
        LocalStorage::remove(StorageKeys::ipInfo);
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-config").isEmpty());
        ConnectUtils::cachedConfig.reset();
        ConnectUtils::cachedRules.reset();
    }

    void countryOfTheRecord_data() {
        QTest::addColumn<QString>("recordCountry");  // empty: the record has none
        QTest::addColumn<QString>("asked");
        QTest::newRow("record with a country") << "JP"
                                               << "JP";
        QTest::newRow("record without a country") << ""
                                                  << "CN";
    }
    void countryOfTheRecord() {
        QFETCH(QString, recordCountry);
        QFETCH(QString, asked);
        // An empty column becomes a JSON null, the record without a country; the client then asks
        // for "CN".
        const Json code = recordCountry.isEmpty() ? Json() : Json(recordCountry.toStdString());
        QVERIFY(service_.patchState({{"ipInfo", {{"country_code", code}}}}));

        QVERIFY(fetch());
        QCOMPARE(countryAsked("/pickUpPoint/config"), asked);
        // Both requests must name the same country, or the rules would not belong to the
        // configuration.
        QCOMPARE(countryAsked("/groupRule/get"), asked);
        QVERIFY(ConnectUtils::cachedConfig && ConnectUtils::cachedRules);
        QVERIFY(toasts_.isEmpty());
    }

    // Without the live record the saved one picks the country, and nothing is shown.
    void savedRecordStandsIn() {
        // This first fetch saves the live record, whose country is JP.
        QVERIFY(fetch());
        QVERIFY(service_.addRule({{"path", "/getIpInfo"}, {"status", 503}, {"msg", "busy"}}));
        // The live record now says CN while the saved one says JP, so the country in the next
        // request tells which of the two was used.
        QVERIFY(service_.patchState({{"ipInfo", {{"country_code", "CN"}}}}));
        QVERIFY(fetch());
        QCOMPARE(countryAsked("/pickUpPoint/config"), QString("JP"));
        QVERIFY(toasts_.isEmpty());
    }

    // A failed rules request keeps the pair of the earlier fetch, whole.
    void failedRulesKeepTheEarlierPair() {
        QVERIFY(fetch());
        const auto config = ConnectUtils::cachedConfig;
        const auto rules = ConnectUtils::cachedRules;
        // With another country the configuration request succeeds with different content. If the
        // client stored it before the rules had arrived, the comparison with the earlier pair
        // would fail.
        QVERIFY(service_.patchState({{"ipInfo", {{"country_code", "CN"}}}}));
        QVERIFY(service_.addRule({{"path", "/brimsel/api/groupRule/get"},
                                  {"status", 500},
                                  {"code", "ERR_RULES"},
                                  {"msg", "rules unavailable"}}));
        QVERIFY(!fetch());
        QCOMPARE(ConnectUtils::cachedConfig, config);
        QCOMPARE(ConnectUtils::cachedRules, rules);
        QCOMPARE(toasts_, QStringList{"rules unavailable"});
    }

    void signOutDropsTheCache() {
        QVERIFY(fetch());
        UserUtils::clearUserCache();
        QVERIFY(!ConnectUtils::cachedConfig);
        QVERIFY(!ConnectUtils::cachedRules);
        // With empty caches there is nothing to write, and handleConfig has to say so by returning
        // false.
        QVERIFY(!QCoro::waitFor(ConnectUtils::handleConfig()));
    }

    void coreServesTheWrittenConfiguration() {
        const quint16 mixedPort = freeLoopbackPort();
        // The null country makes the client ask for CN, so the port is patched into the CN
        // configuration. The same number is then expected in the written file and used to reach
        // the core.
        QVERIFY(service_.patchState({{"ipInfo", {{"country_code", nullptr}}},
                                     {"configs", {{"CN", {{"mixed-port", mixedPort}}}}}}));
        // Proxy mode is what makes the written document carry "enable" as false under "tun", so
        // the core needs no adapter.
        LocalStorage::setBool(StorageKeys::isUseProxy, true);
        QVERIFY(fetch());
        QVERIFY(QCoro::waitFor(ConnectUtils::handleConfig()));

        const Json document =
            Json::parse(FileUtils::readFile(PathConstant::configFilePath()).toStdString());
        QCOMPARE(document["mixed-port"], mixedPort);
        QCOMPARE(document["proxies"][0]["name"], "edge-cn");
        QCOMPARE(document["tun"]["enable"], false);

        // The core finds its configuration below "USERPROFILE", as the client starts it.
        QProcessEnvironment key;
        key.insert("BRIMSEL_ENCRYPT_PWD_KEY", AppConfig::instance().environment.aesKey);
        CoreRun core(PathConstant::coreProfileDirPath(), key);
        const QString log = PathConstant::vpnLogFilePath();
        // The port takes connections once the core has logged this line; posting earlier could
        // fail. On a timeout the log itself becomes the failure message.
        QVERIFY2(QTest::qWaitFor([&] { return FileUtils::readFile(log).contains("core running"); },
                                 10000),
                 qPrintable(FileUtils::readFile(log)));
        EchoServer server;
        const QByteArray body = randomBytes(64 * 1024);
        QCOMPARE(postThroughProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", mixedPort),
                                  server.echoUrl(), body),
                 body);
        // An exit code of 0 shows that the core ended in order on the interrupt and was not killed
        // by it.
        core.signal(SIGINT);
        QCOMPARE(core.waitForExit(), 0);
    }
};

// No window is made here and toasts go to the hook, so the test runs without a display.
QTEST_GUILESS_MAIN(TestConnectionConfig)
#include "tst_connection_config.moc"
