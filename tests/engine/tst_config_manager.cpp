// The config manager's own steps: the rule merge and the proxy-mode switch on the cached
// configuration.
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "engine/config_manager.h"
#include "engine/config_strategy_go.h"
#include "platform/device_utils.h"
#include "platform/linux/linux_client.h"
#include "platform/platform_native_utils.h"
#include "support/platform_fixture.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QTest>

using Rules = std::vector<QString>;
// Test columns keep their values by meta type, so the vector has to be declared before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(Rules)

namespace {

class FixedInterfaceClient : public LinuxClient {
public:
    QCoro::Task<QString> getDefaultInterfaceName() override { co_return QStringLiteral("eth0"); }
};

// An absent company list and an empty one are different inputs. A Rules column can only hold a
// list, so a second column carries the absence.
std::optional<Rules> listOrAbsent(const Rules& rules, bool absent) {
    return absent ? std::nullopt : std::optional(rules);
}

}  // namespace

class TestConfigManager : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    PlatformFixture platform_{std::make_unique<FixedInterfaceClient>()};

private slots:
    void initTestCase() { LocalStorage::initWithFile(install_.path() + "/config_sp.json"); }

    // Each row gives one input and two results: "smart" without a location and "withLocation" with
    // one. A location drops the geography rules. In both cases the company rules go in where the
    // first geography rule stood, or else before "MATCH,smart".
    void mergesRules_data() {
        QTest::addColumn<Rules>("defaultRule");
        QTest::addColumn<Rules>("companyRule");
        QTest::addColumn<bool>("companyAbsent");
        QTest::addColumn<Rules>("smart");
        QTest::addColumn<Rules>("withLocation");

        QTest::newRow("company before the first geography rule")
            << Rules{"D", "GEOIP,JP,DIRECT", "MATCH,smart"} << Rules{"C"} << false
            << Rules{"D", "C", "GEOIP,JP,DIRECT", "MATCH,smart"} << Rules{"D", "C", "MATCH,smart"};
        // The block goes in at index 1, before the GEOSITE rule. With a location both the GEOSITE
        // and the GEOIP rule disappear, while X, which stood between them, stays behind the
        // company block.
        QTest::newRow("several geography rules, company as a block")
            << Rules{"D", "GEOSITE,cn,DIRECT", "X", "GEOIP,CN,DIRECT", "MATCH,smart"}
            << Rules{"C1", "C2"} << false
            << Rules{"D", "C1", "C2", "GEOSITE,cn,DIRECT", "X", "GEOIP,CN,DIRECT", "MATCH,smart"}
            << Rules{"D", "C1", "C2", "X", "MATCH,smart"};
        QTest::newRow("no geography rule: before the catch-all")
            << Rules{"D", "MATCH,smart"} << Rules{"C"} << false << Rules{"D", "C", "MATCH,smart"}
            << Rules{"D", "C", "MATCH,smart"};
        // "MATCH,DIRECT" does not count as the catch-all to insert before, so C has no place to go
        // and is dropped rather than appended.
        QTest::newRow("neither: company left out")
            << Rules{"D", "MATCH,DIRECT"} << Rules{"C"} << false << Rules{"D", "MATCH,DIRECT"}
            << Rules{"D", "MATCH,DIRECT"};
        // The prefixes are matched with their case. Both lower-case rules therefore survive a
        // chosen location, and C goes before "MATCH,smart" instead of before the first rule.
        QTest::newRow("lower case is no geography rule")
            << Rules{"geoip,jp,DIRECT", "Geosite,x", "MATCH,smart"} << Rules{"C"} << false
            << Rules{"geoip,jp,DIRECT", "Geosite,x", "C", "MATCH,smart"}
            << Rules{"geoip,jp,DIRECT", "Geosite,x", "C", "MATCH,smart"};
        QTest::newRow("no company rules")
            << Rules{"D", "GEOIP,JP,DIRECT", "MATCH,smart"} << Rules{} << true
            << Rules{"D", "GEOIP,JP,DIRECT", "MATCH,smart"} << Rules{"D", "MATCH,smart"};
        // The only rule is a geography rule, so choosing a location leaves an empty list.
        QTest::newRow("empty company list")
            << Rules{"GEOIP,JP,DIRECT"} << Rules{} << false << Rules{"GEOIP,JP,DIRECT"} << Rules{};
    }

    void mergesRules() {
        QFETCH(Rules, defaultRule);
        QFETCH(Rules, companyRule);
        QFETCH(bool, companyAbsent);
        QFETCH(Rules, smart);
        QFETCH(Rules, withLocation);

        GroupRuleResponseData rules;
        rules.defaultRule = defaultRule;
        rules.companyRule = listOrAbsent(companyRule, companyAbsent);
        DropOffPointsResponseArray location;
        // The code does not show up in the expected lists; it is the presence of a location that
        // changes the merge.
        location.ZNodeCode = QStringLiteral("jp-tyo-01");

        QCOMPARE(ConfigManager::_handleRules(rules, std::nullopt), smart);
        QCOMPARE(ConfigManager::_handleRules(rules, location), withLocation);
        // Two calls with two records each make four, which holds only if the log was empty when
        // the row began.
        QCOMPARE(install_.logRecords().filter("handleRules").size(), 4);
        QVERIFY(install_.logRecords().last().endsWith("handleRules end"));
        // Removes this row's records so that the next row counts from zero again.
        QFile::remove(PathConstant::operationLogPath());
    }

    // The platform's failure ends the build as a document not built, never as an error.
    void platformFailureIsNoDocument() {
        // Without the native function the platform answers "not implemented". The device cache is
        // cleared as well, so that an answer kept from an earlier test cannot hide the failure.
        PlatformNativeUtils::platformNativeFunction.reset();
        DeviceUtils::clearCache();
        PickUpPointConfigResponseData config;
        ConfigManager manager(std::make_unique<ConfigStrategyGo>(ConfigPlatform::desktop));
        QVERIFY(!QCoro::waitFor(manager.handleConfig(config, {}, std::nullopt)));
        QVERIFY(!install_.logRecords().filter("handleConfig failed: not implemented").isEmpty());
        // Puts the fixture's client back, since the test functions that follow build documents
        // with it.
        platform_.restoreFront();
    }

    // Company rules are only merged into default rules and do not make a list of their own: {"C"}
    // without defaults gives {}.
    void withoutDefaultRulesOnlyTheEmptyListRemains() {
        GroupRuleResponseData rules;
        rules.companyRule = Rules{"C"};
        QCOMPARE(ConfigManager::_handleRules(rules, std::nullopt), Rules{});
    }

    // The switch lands in the configuration the build was given (the cached one), so a later
    // rebuild from the cache sees it too.
    void proxySwitchChangesTheGivenConfiguration_data() {
        // Only a stored true turns TUN off. A setting that was never stored behaves like 0, so the
        // last two rows both expect true.
        QTest::addColumn<int>("isUseProxy");  // -1: never set
        QTest::addColumn<bool>("tunEnabled");
        QTest::newRow("proxy mode") << 1 << false;
        QTest::newRow("TUN mode") << 0 << true;
        QTest::newRow("never set") << -1 << true;
    }
    void proxySwitchChangesTheGivenConfiguration() {
        QFETCH(int, isUseProxy);
        QFETCH(bool, tunEnabled);
        LocalStorage::remove(StorageKeys::isUseProxy);
        if (isUseProxy >= 0) {
            LocalStorage::setBool(StorageKeys::isUseProxy, isUseProxy == 1);
        }
        PickUpPointConfigResponseData config;
        // The switch starts at the opposite of the expected value, so a build that left it alone
        // would fail: the proxy-mode row expects false and starts from true. The other members are
        // filled in because the JSON strategy builds no document when one of the four is missing.
        config.tun =
            PickUpPointConfigResponseDataTun::fromJson(Json{{"enable", !tunEnabled},
                                                            {"auto-detect-interface", true},
                                                            {"dns-hijack", true},
                                                            {"auto-route", true}});
        ConfigManager manager(std::make_unique<ConfigStrategyGo>(ConfigPlatform::desktop));
        const auto text = QCoro::waitFor(manager.handleConfig(config, {}, std::nullopt));

        // Has to come before the comparisons, as the last one dereferences the text.
        QVERIFY(text);
        QCOMPARE(config.tun->enable, std::optional(tunEnabled));
        // Starts as true and is switched off in all three rows, whatever the proxy mode.
        QCOMPARE(config.tun->autoDetectInterface, std::optional(false));
        // The document must carry the switched value too, which shows that the switch is made
        // before the strategy writes the text.
        QCOMPARE(Json::parse(text->toStdString())["tun"]["enable"], tunEnabled);
    }
};

QTEST_GUILESS_MAIN(TestConfigManager)
#include "tst_config_manager.moc"
