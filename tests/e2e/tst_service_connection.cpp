// The reference service's connection endpoints driven through the client's own API groups: the
// public-IP record, the region check, the encrypted locations, favourites, configuration and
// rules per country, the newest version with its archive, and the "New-Token" header.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/messages.h"
#include "model/support_records.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"
#include "network/api/client_api.h"
#include "network/api/device_api.h"
#include "network/api/drop_off_point_api.h"
#include "network/api/group_rule_api.h"
#include "network/api/ip_info_api.h"
#include "network/api/pick_up_point_api.h"
#include "network/dio_manager.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

// The client's API groups are process-wide singletons, so the fixture works by redirecting them:
// initTestCase() points the configuration, the storage and the toast hook at test objects, and
// init() resets the service and signs alice in before each test and each data row. A test may
// therefore change the service's state or sign in as somebody else without undoing it.
class TestServiceConnection : public QObject {
    Q_OBJECT

private:
    // Temporary directory for the client's storage file and the downloaded archive.
    TempInstall install_;
    ReferenceService service_;
    QStringList toasts_;

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        // The API groups take their host from this configuration, so it must be set before the
        // first call, and the service must be running before it is asked for its address.
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        // The hook keeps a pointer to this object, so no toast may be shown once the fixture is
        // gone.
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_ << text; };
    }
    void init() {
        // The sign-in comes after the reset, so that the session belongs to the fresh state.
        QVERIFY(service_.reset());
        toasts_.clear();
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-c").isEmpty());
    }

    // The same check is made twice, first with the country the service starts with (JP, accepted)
    // and then with a patched one (KP, refused). The second result also shows that the check does
    // not go on using the first answer.
    void ipRecordAndRegionCheck() {
        auto record = QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync());
        QVERIFY(record);
        QCOMPARE(record->countryCode, QStringLiteral("JP"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().checkRegionalAvailability()));

        QVERIFY(service_.patchState({{"ipInfo", {{"country_code", "KP"}}}}));
        QVERIFY(!QCoro::waitFor(BaseClientUserApi::instance().checkRegionalAvailability()));
        // value(0) gives an empty string when no toast was shown, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(toasts_.value(0), QStringLiteral("Nuvro is not available in your region"));
    }

    void locationsArriveEncryptedForTheUser() {
        // The result holds records already decrypted, so these checks cover the key derivation and
        // the decryption as well as the request.
        const auto locations =
            QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList()).value();
        // The mobile-only locations are left out of the "pc" list.
        QCOMPARE(locations.size(), std::size_t(55));
        QCOMPARE(locations.front().ZNodeCode, QStringLiteral("jp-tyo-01"));
        QCOMPARE(locations.front().isFavorite, true);
        QCOMPARE(locations.back().ZNodeCode, QStringLiteral("kr-sel-01"));
        QCOMPARE(locations[1].isFavorite, false);
        QVERIFY(locations.front().iconUrl->startsWith(service_.downloadHost() + "/flags/jp.png"));
        // The user record's platform chose the list.
        const Json entry = service_.requestsTo("/brimsel/api/dropOffPoint/getV2").back();
        QCOMPARE(entry["query"]["platform"], "pc");
    }

    // The counts follow from alice's three initial favourites: one added makes 4, the refused one
    // changes nothing, and one deleted makes 3 again.
    void favouritesAreKeptPerUser() {
        auto& api = BaseClientUserApi::instance();
        QVERIFY(QCoro::waitFor(api.addFavoriteLocation("us-lax-01", "United States", "Los Angeles"))
                    .ok());
        // A location the service does not know is refused with its own code, and the list read
        // next must show no trace of it.
        QCOMPARE(QCoro::waitFor(api.addFavoriteLocation("xx-none-01", "", "")).failure().code,
                 QStringLiteral("ERR_LOCATION_NOT_EXIST"));
        auto favourites = QCoro::waitFor(api.getFavoriteLocationList()).value().data;
        QVERIFY(favourites);
        QCOMPARE(favourites->size(), std::size_t(4));
        QCOMPARE(favourites->back().znodeCode, QStringLiteral("us-lax-01"));
        QVERIFY(QCoro::waitFor(api.deleteFavorite("jp-tyo-01")).ok());
        favourites = QCoro::waitFor(api.getFavoriteLocationList()).value().data;
        QCOMPARE(favourites->size(), std::size_t(3));
        // The flags in the location list must follow the changes. Straight after a reset the first
        // two entries read true and false, as locationsArriveEncryptedForTheUser() checks; here
        // they read false and true.
        const auto locations =
            QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList()).value();
        QCOMPARE(locations.front().isFavorite, false);
        QCOMPARE(locations[1].isFavorite, true);
    }

    void configurationAndRulesPerCountry() {
        // The country in the request selects the configuration: the first proxy is "edge-cn" for
        // CN and "edge-primary" for ZZ.
        const auto china =
            QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN"));
        // Both the record and its proxies are optional, so both are tested before front() is
        // reached.
        QVERIFY(china && china->proxies);
        QCOMPARE(china->proxies->front().name, QStringLiteral("edge-cn"));
        const auto other =
            QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("ZZ"));
        QVERIFY(other && other->proxies);
        QCOMPARE(other->proxies->front().name, QStringLiteral("edge-primary"));

        auto rules = QCoro::waitFor(GroupRuleApi::instance().getRuleListAsync("JP"));
        QVERIFY(rules && rules->defaultRule);
        QCOMPARE(rules->defaultRule->back(), QStringLiteral("MATCH,smart"));
        // For alice the company rules are present but empty, which is not the same as a missing
        // member.
        QVERIFY(rules->companyRule && rules->companyRule->empty());
        // This sign-in replaces the client's session, so the same question about the same country
        // is now answered for carol, who has two company rules.
        QVERIFY(!signInThroughApi("carol@example.com", "Works2024!", "dev-c").isEmpty());
        rules = QCoro::waitFor(GroupRuleApi::instance().getRuleListAsync("JP"));
        QCOMPARE(rules->companyRule->size(), std::size_t(2));
    }

    void newestVersionWithAMatchingArchive() {
        const auto answer = QCoro::waitFor(ClientApi::instance().getAppVersion("windows"));
        QVERIFY(answer && answer->data && !answer->data->empty());
        const CheckVersionResponseData record = answer->data->front();
        QCOMPARE(record.versionName.get(), QStringLiteral("1.2.0"));
        const QString path = install_.path() + "/new_version.zip";
        // download() returns a failure if there was one, so an empty result means that the file is
        // complete at the given path.
        const auto failure = QCoro::waitFor(DioManager::instance().download(
            record.downloadURL.get(), path, [](qint64, qint64) {}, record.apkSize.get()));
        QVERIFY(!failure);
        QFile archive(path);
        QVERIFY(archive.open(QIODevice::ReadOnly));
        const QByteArray bytes = archive.readAll();
        // The file's size and MD5 must equal what the version record announces, so the record and
        // the archive have to be changed together.
        QCOMPARE(bytes.size(), record.apkSize.get());
        QCOMPARE(
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()),
            record.apkMd5.get());
        // ZIP files begin with these two letters.
        QVERIFY(bytes.startsWith("PK"));
        // An unknown platform is a successful answer with an empty list, not a failure.
        QCOMPARE(QCoro::waitFor(ClientApi::instance().getAppVersion("plan9")).value().data->size(),
                 std::size_t(0));
    }

    // What the control API's fault rules make of an answer, as the client's pipeline reports it.
    void faultsReachTheClientAsItsOwnFailures_data() {
        // The rule is the JSON text handed to the control API, without its path. The code
        // "success" marks a row in which no failure is expected; an empty code means a failure
        // that carries none.
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("msgStart");
        QTest::addColumn<bool>("signedOut");
        // Of these rows, this one alone is expected to end the client's session.
        QTest::newRow("token code")
            << QByteArray("{\"status\":401,\"code\":\"ERR_TOKEN_EXPIRED\",\"msg\":\"Expired\"}")
            << "ERR_TOKEN_EXPIRED"
            << "Expired" << true;
        QTest::newRow("other code")
            << QByteArray("{\"status\":409,\"code\":\"ERR_BUSY\",\"msg\":\"Busy now\"}")
            << "ERR_BUSY"
            << "Busy now" << false;
        // The message start is empty, which matches whatever text the client chooses; the separate
        // check for a non-empty message is what counts in this row.
        QTest::newRow("body not JSON")
            << QByteArray("{\"status\":500,\"body\":\"<html>oops</html>\"}") << QString()
            << QString() << false;
        QTest::newRow("dropped") << QByteArray("{\"drop\":true}") << QString()
                                 << translate("networkError") << false;
        // An answer that is 300 ms late is still an answer, so the request has to succeed.
        QTest::newRow("delayed") << QByteArray("{\"delayMs\":300}") << "success" << QString()
                                 << false;
    }
    void faultsReachTheClientAsItsOwnFailures() {
        QFETCH(QByteArray, rule);
        QFETCH(QString, code);
        QFETCH(QString, msgStart);
        QFETCH(bool, signedOut);
        // Set by hand so that a row expecting the user to stay signed in does not see the
        // signed-out state left by an earlier one.
        GlobalState::instance().signState.set(SignState::signIn());
        Json fault = Json::parse(rule.toStdString());
        // The fault is tied to the device list, the one endpoint this test asks.
        fault["path"] = "/brimsel/api/device/list";
        QVERIFY(service_.addRule(fault));
        const auto answer = QCoro::waitFor(DeviceApi::instance().getDeviceList());
        if (code == QLatin1String("success")) {
            QVERIFY(answer);
        } else {
            // The failure's code is optional; a missing one is compared as an empty string, as the
            // rows give it.
            QCOMPARE(answer.failure().code.value_or(QString()), code);
            QVERIFY2(answer.failure().message.startsWith(msgStart),
                     qPrintable(answer.failure().message));
            QVERIFY(!answer.failure().message.isEmpty());
        }
        QCOMPARE(GlobalState::instance().signState() == SignState::signOut(), signedOut);
        // The service still answers the next request normally.
        service_.clearRules();
        // This holds for the expired-token row too: with the rule gone, the request is accepted
        // again.
        QVERIFY(QCoro::waitFor(DeviceApi::instance().getDeviceList()).ok());
    }

    void newTokenHeaderRenewsTheSession() {
        const QString before = UserUtils::getToken();
        // The rule works for a single request, so the second call gets an ordinary answer and the
        // token it sends can only be the one the first answer brought.
        QVERIFY(service_.addRule(
            {{"path", "/brimsel/api/device/list"}, {"newToken", true}, {"times", 1}}));
        QVERIFY(QCoro::waitFor(DeviceApi::instance().getDeviceList()).ok());
        const QString after = UserUtils::getToken();
        QVERIFY(after != before);
        QVERIFY(QCoro::waitFor(DeviceApi::instance().getDeviceList()).ok());
        // The newest journal entry is the second request. Its header shows that the new token is
        // really used, not merely stored.
        const Json last = service_.requestsTo("/brimsel/api/device/list").back();
        QCOMPARE(QString::fromStdString(last["headers"].value("x-token", "")), after);
    }
};

// The macro creates the application object whose event loop QCoro::waitFor() needs.
QTEST_GUILESS_MAIN(TestServiceConnection)
#include "tst_service_connection.moc"
