// The core's two configuration documents compared byte for byte with expected files written by
// hand (config_documents/expected), for a table of service configurations, rules, location
// choices and proxy-mode settings. A missing expected file means that no document may be built.
#include "account/user_utils.h"
#include "base/local_storage.h"
#include "engine/config_manager.h"
#include "engine/config_strategy_go.h"
#include "engine/config_strategy_rust.h"
#include "platform/linux/linux_client.h"
#include "support/platform_fixture.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QFile>
#include <QTest>

namespace {

// The platform's answers that the documents carry.
class DocumentClient : public LinuxClient {
public:
    QCoro::Task<QString> getDefaultInterfaceName() override {
        // A fixed name keeps the documents independent of the network interfaces on the machine
        // that runs the test.
        co_return QStringLiteral("eth-golden");
    }
    int getDerirezeBufferSize() override { return 8192; }
};

// The ":/" prefix reads from Qt's resource system, so the data is found whatever the working
// directory is.
QString dataPath(const QString& relative) {
    return QStringLiteral(":/config_documents/") + relative;
}

// A missing input aborts the whole run through qFatal, because an input that was silently empty
// could pass for a valid configuration.
Json readJson(const QString& relative) {
    QFile file(dataPath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing test data %s", qPrintable(relative));
    }
    return Json::parse(file.readAll().toStdString());
}

// The expected document, or nothing when none may be built.
std::optional<QString> expectedDocument(const QString& name) {
    // The name includes the extension. Unlike readJson, a file that cannot be opened is an answer
    // here, not an error: it stands for the expectation that nothing is built. The names in the
    // table must therefore match the files exactly.
    QFile file(dataPath("expected/" + name));
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The version name comes from the build.
    return QString::fromUtf8(file.readAll())
        .replace(QStringLiteral("@VERSION_NAME@"), QStringLiteral(NUVRO_VERSION_NAME));
}

}  // namespace

class TestConfigDocuments : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    PlatformFixture platform_{std::make_unique<DocumentClient>()};

    // Both _data functions share these rows, so each row runs once per strategy. The expected
    // column holds a name without extension; compareDocument appends ".json" or ".toml" to it.
    void table() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("location");  // empty: smart
        // An int rather than a bool, because the setting has three states: 1 stores true, 0 stores
        // false and -1 leaves the key out of the storage.
        QTest::addColumn<int>("isUseProxy");    // -1: never set
        QTest::addColumn<QString>("userRouterName");
        QTest::addColumn<QString>("expected");

        QTest::newRow("smart, company rules, proxy mode, two proxies") << "service_config_full.json"
                                                                       << "rules_company_geo.json"
                                                                       << "" << 1 << "user-router"
                                                                       << "smart_proxy_mode";
        QTest::newRow("chosen location, company rules, TUN mode")
            << "service_config_full.json"
            << "rules_company_geo.json"
            << "location_tokyo.json" << 0 << "user-router"
            << "location_tun_mode";
        QTest::newRow("smart, no company rules, proxy setting never set")
            << "service_config_full.json"
            << "rules_geo_only.json"
            << "" << -1 << "user-router"
            << "smart_without_company";
        QTest::newRow("one proxy, no geography rule, user without router name")
            << "service_config_minimal.json"
            << "rules_company_no_geo.json"
            << "" << 1 << ""
            << "one_proxy_company_before_match";
        QTest::newRow("TUN members missing, location without router name")
            << "service_config_tun_incomplete.json"
            << "rules_geo_only.json"
            << "location_without_router.json" << 0 << "user-router"
            << "tun_incomplete";
    }

    // Builds the document of the current row with `strategy` and compares it.
    void compareDocument(std::unique_ptr<ConfigStrategy> strategy, const QString& extension) {
        QFETCH(QString, config);
        QFETCH(QString, rules);
        QFETCH(QString, location);
        QFETCH(int, isUseProxy);
        QFETCH(QString, userRouterName);
        QFETCH(QString, expected);

        UserInfoResponseData user;
        user.token = QStringLiteral("tok-golden");
        // With an empty column the member is left untouched instead of being set to "", so the row
        // covers a user who has no router name.
        if (!userRouterName.isEmpty()) {
            user.routerName = userRouterName;
        }
        UserUtils::userModule().set(user);
        // The storage outlives a row, so the key is removed first. Otherwise the third row (-1,
        // never set) would still read the false that the second row stored.
        LocalStorage::remove(StorageKeys::isUseProxy);
        if (isUseProxy >= 0) {
            LocalStorage::setBool(StorageKeys::isUseProxy, isUseProxy == 1);
        }
        // Not const, because the build writes the proxy-mode switch into the configuration it is
        // given. Parsing it again for each row keeps that change from reaching the next one.
        auto serviceConfig = PickUpPointConfigResponseData::fromJson(readJson("input/" + config));
        const auto serviceRules = GroupRuleResponseData::fromJson(readJson("input/" + rules));
        std::optional<DropOffPointsResponseArray> chosen;
        if (!location.isEmpty()) {
            chosen = DropOffPointsResponseArray::fromJson(readJson("input/" + location));
        }

        ConfigManager manager(std::move(strategy));
        // waitFor runs an event loop until the coroutine has finished, so the test function itself
        // can stay an ordinary one.
        const auto document =
            QCoro::waitFor(manager.handleConfig(serviceConfig, serviceRules, chosen));
        const QString none = QStringLiteral("(no document)");
        // Absence is turned into a readable text on both sides: two absent documents are equal,
        // and a document on one side only fails with "(no document)" in the message. As the
        // extension is part of the lookup, a row may expect a document from one strategy and none
        // from the other.
        QCOMPARE(document.value_or(none), expectedDocument(expected + extension).value_or(none));
    }

private slots:
    void initTestCase() { LocalStorage::initWithFile(install_.path() + "/config_sp.json"); }

    // The user module is global and outlives this object, so the user set by the last row is taken
    // out again.
    void cleanupTestCase() { UserUtils::userModule().set(std::nullopt); }

    void jsonDocument_data() { table(); }
    void jsonDocument() { compareDocument(std::make_unique<ConfigStrategyGo>(), ".json"); }

    void tomlDocument_data() { table(); }
    void tomlDocument() { compareDocument(std::make_unique<ConfigStrategyRust>(), ".toml"); }
};

// No window system is needed, but waitFor does need the core application that this macro creates.
QTEST_GUILESS_MAIN(TestConfigDocuments)
#include "tst_config_documents.moc"
