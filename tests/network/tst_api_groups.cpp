#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/messages.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"
#include "network/api/client_api.h"
#include "network/api/client_user_api.h"
#include "network/api/device_api.h"
#include "network/api/drop_off_point_api.h"
#include "network/api/group_rule_api.h"
#include "network/api/ip_info_api.h"
#include "network/api/pick_up_point_api.h"
#include "network/api/report_api.h"
#include "network/api/work_ticket_api.h"
#include "network/net_url.h"
#include "support/local_http_server.h"
#include "support/temp_install.h"

#include <QTest>
#include <functional>

using Answer = LocalHttpServer::Answer;
using Call = std::function<void()>;
Q_DECLARE_METATYPE(Call)

namespace {

template <typename Task>
Call run(std::function<Task()> start) {
    return [start] { QCoro::waitFor(start()); };
}

}  // namespace

class TestApiGroups : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    LocalHttpServer server_;
    QStringList toasts_;

    void answerEverything(const QString& path, const QByteArray& body) {
        server_.on(path, Answer::json(200, body));
    }

private slots:
    void initTestCase() {
        AppConfig::instance().environment.apiHost = server_.baseUrl();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_ << text; };
    }

    void init() {
        server_.requests.clear();
        toasts_.clear();
        UserInfoResponseData user;
        user.token = "tok-9";
        user.email = "ann@example.com";
        user.uuid = "u-1";
        user.queryPlatform = "win";
        UserUtils::userModule().set(user);
    }

    void addresses() {
        QCOMPARE(NetUrl::baseUrl(), server_.baseUrl() + "/brimsel/api");
        QCOMPARE(IpInfoAPi::instance().url, server_.baseUrl() + "/getIpInfo");
        QCOMPARE(BaseClientUserApi::instance().prefix,
                 server_.baseUrl() + "/brimsel/api/clientUser");
        QCOMPARE(ClientUserApi::instance().prefix,
                 server_.baseUrl() + "/brimsel/api/base/clientUser");
    }

    // Every endpoint: method, address, query, whether it carries the session token, and body.
    void endpoints_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("body");

        SignUpRequestEntity signUp;
        signUp.deviceCode = "dev";
        signUp.email = "a@b.co";
        signUp.password = "enc";
        signUp.verifyCode = "1234";
        QTest::newRow("sign-up") << run<QCoro::Task<NetResponse>>([signUp] {
            return BaseApi::instance().signUp(signUp);
        }) << QByteArray("POST") << "/base/register/check"
                                 << "" << false
                                 << QByteArray(
                                        "{\"deviceCode\":\"dev\",\"email\":\"a@b.co\","
                                        "\"password\":\"enc\",\"shareCode\":\"\","
                                        "\"verifyCode\":\"1234\"}");
        SendEmailCodeEntity code;
        code.email = "a@b.co";
        QTest::newRow("sign-up code") << run<QCoro::Task<NetResponse>>([code] {
            return BaseApi::instance().sendSignUpEmailCode(code);
        }) << QByteArray("POST") << "/base/register/email/sendCode"
                                      << "" << false << QByteArray("{\"email\":\"a@b.co\"}");
        SignInRequestEntity signIn;
        signIn.username = "a@b.co";
        signIn.password = "enc";
        QTest::newRow("sign-in") << run<QCoro::Task<NetResponse>>([signIn] {
            return BaseApi::instance().signInV2(signIn);
        }) << QByteArray("POST") << "/base/V2Login"
                                 << "" << false
                                 << QByteArray(
                                        "{\"deviceCode\":null,\"deviceName\":null,"
                                        "\"deviceOs\":null,\"deviceType\":null,\"flag\":null,"
                                        "\"password\":\"enc\",\"username\":\"a@b.co\","
                                        "\"verifyCode\":null,\"fcmToken\":null}");
        GetTokenRequestEntity getToken;
        getToken.flag = "google";
        getToken.token = "base";
        QTest::newRow("session token") << run<QCoro::Task<NetResponse>>([getToken] {
            return BaseApi::instance().getTokenV2(getToken);
        }) << QByteArray("POST") << "/base/V2GetToken"
                                       << "" << false
                                       << QByteArray(
                                              "{\"deviceCode\":null,\"deviceName\":null,"
                                              "\"deviceOs\":null,\"deviceType\":null,"
                                              "\"flag\":\"google\",\"token\":\"base\","
                                              "\"fcmToken\":null}");
        LogoutRequestEntity logout;
        logout.email = "ann@example.com";
        QTest::newRow("sign-out") << run<QCoro::Task<NetResponse>>([logout] {
            return BaseApi::instance().logout(logout);
        }) << QByteArray("POST") << "/base/logout"
                                  << "" << true
                                  << QByteArray(
                                         "{\"deviceCode\":null,\"deviceName\":null,"
                                         "\"email\":\"ann@example.com\",\"phoneNum\":null,"
                                         "\"userUuid\":null}");
        QTest::newRow("user record") << run<QCoro::Task<NetResponse>>([] {
            return BaseClientUserApi::instance().getUserInfo();
        }) << QByteArray("GET") << "/clientUser/getInfo"
                                     << "" << true << QByteArray();
        ModifyPasswordRequestEntity modify;
        modify.newPwd = "n";
        modify.oldPwd = "o";
        QTest::newRow("change password") << run<QCoro::Task<NetResponse>>([modify] {
            return BaseClientUserApi::instance().modifyPassword(modify);
        }) << QByteArray("POST") << "/clientUser/modifyPwd"
                                         << "" << true
                                         << QByteArray("{\"newPwd\":\"n\",\"oldPwd\":\"o\"}");
        InitPasswordRequestEntity first;
        first.password = "p";
        QTest::newRow("first password") << run<QCoro::Task<NetResponse>>([first] {
            return BaseClientUserApi::instance().initPassword(first);
        }) << QByteArray("POST") << "/clientUser/initPwd"
                                        << "" << true << QByteArray("{\"password\":\"p\"}");
        QTest::newRow("delete account") << run<QCoro::Task<NetResponse>>([] {
            return BaseClientUserApi::instance().destroyData();
        }) << QByteArray("POST") << "/clientUser/destroyData"
                                        << "" << true << QByteArray();
        QTest::newRow("region check") << run<QCoro::Task<bool>>([] {
            return BaseClientUserApi::instance().checkRegionalAvailability();
        }) << QByteArray("GET") << "/clientUser/regionalRestrict/check"
                                      << "" << true << QByteArray();
        QTest::newRow("favourites")
            << run<QCoro::Task<std::optional<std::vector<FavoriteLocationsResponseData>>>>(
                   [] { return BaseClientUserApi::instance().getFavoriteLocationList(); })
            << QByteArray("GET") << "/clientUser/collections"
            << "" << true << QByteArray();
        QTest::newRow("add favourite") << run<QCoro::Task<NetResponse>>([] {
            return BaseClientUserApi::instance().addFavoriteLocation("n1", "Japan", "Tokyo");
        }) << QByteArray("POST") << "/clientUser/collection"
                                       << "" << true
                                       << QByteArray(
                                              "{\"znode_code\":\"n1\",\"area\":\"Japan\","
                                              "\"city\":\"Tokyo\"}");
        QTest::newRow("remove favourite") << run<QCoro::Task<NetResponse>>([] {
            return BaseClientUserApi::instance().deleteFavorite("n1");
        }) << QByteArray("DELETE") << "/clientUser/collection"
                                          << "" << true
                                          << QByteArray(
                                                 "{\"znode_code\":\"n1\",\"area\":\"\","
                                                 "\"city\":\"\"}");
        RemoveDeviceRequestEntity remove;
        remove.flag = "xtoken";
        remove.token = "tok-9";
        remove.deviceIds = std::vector<qint64>{42};
        QTest::newRow("remove device") << run<QCoro::Task<NetResponse>>([remove] {
            return ClientUserApi::instance().removeDevice(remove);
        }) << QByteArray("POST") << "/base/clientUser/V2Offline"
                                       << "" << false
                                       << QByteArray(
                                              "{\"flag\":\"xtoken\",\"token\":\"tok-9\","
                                              "\"deviceIds\":[42]}");
        QTest::newRow("reset code") << run<QCoro::Task<NetResponse>>([code] {
            return ClientUserApi::instance().sendForgetPasswordCode(code);
        }) << QByteArray("POST") << "/base/clientUser/forgetPwd/send"
                                    << "" << false << QByteArray("{\"email\":\"a@b.co\"}");
        ForgetPasswordRequestEntity reset;
        reset.code = "9";
        reset.email = "a@b.co";
        reset.password = "enc";
        QTest::newRow("reset password") << run<QCoro::Task<NetResponse>>([reset] {
            return ClientUserApi::instance().forgetPassword(reset);
        }) << QByteArray("POST") << "/base/clientUser/forgetPwd/check"
                                        << "" << false
                                        << QByteArray(
                                               "{\"code\":\"9\",\"email\":\"a@b.co\","
                                               "\"password\":\"enc\"}");
        QTest::newRow("version") << run<QCoro::Task<NetResponse>>([] {
            return ClientApi::instance().getAppVersion("windows");
        }) << QByteArray("GET") << "/client/version/query"
                                 << "type=windows" << true << QByteArray();
        QTest::newRow("devices") << run<QCoro::Task<NetResponse>>([] {
            return DeviceApi::instance().getDeviceList();
        }) << QByteArray("GET") << "/device/list"
                                 << "" << true << QByteArray();
        QTest::newRow("locations") << run<QCoro::Task<std::vector<DropOffPointsResponseArray>>>([] {
            return DropOffPointApi::instance().getDropOffPointList();
        }) << QByteArray("GET") << "/dropOffPoint/getV2"
                                   << "platform=win" << true << QByteArray();
        QTest::newRow("configuration")
            << run<QCoro::Task<std::optional<PickUpPointConfigResponseData>>>(
                   [] { return PickUpPointApi::instance().getPickUpPointConfigAsync("JP"); })
            << QByteArray("GET") << "/pickUpPoint/config"
            << "country=JP" << true << QByteArray();
        QTest::newRow("rules") << run<QCoro::Task<std::optional<GroupRuleResponseData>>>([] {
            return GroupRuleApi::instance().getRuleListAsync("JP");
        }) << QByteArray("GET") << "/groupRule/get"
                               << "country=JP" << true << QByteArray();
        QTest::newRow("unread") << run<QCoro::Task<NetResponse>>([] {
            return WorkTicketApi::instance().queryUnread();
        }) << QByteArray("GET") << "/workTicket/unread/query"
                                << "" << true << QByteArray();
        QTest::newRow("reports") << run<QCoro::Task<NetResponse>>([] {
            return WorkTicketApi::instance().queryList();
        }) << QByteArray("GET") << "/workTicket/list/query"
                                 << "" << true << QByteArray();
        QTest::newRow("report") << run<QCoro::Task<NetResponse>>([] {
            return WorkTicketApi::instance().queryDesc(17);
        }) << QByteArray("GET") << "/workTicket/desc/query"
                                << "orderId=17" << true << QByteArray();
        QTest::newRow("close report")
            << run<QCoro::Task<NetResponse>>([] { return WorkTicketApi::instance().close(17); })
            << QByteArray("POST") << "/workTicket/close"
            << "" << true << QByteArray("{\"orderId\":17,\"userEmail\":\"ann@example.com\"}");
        QTest::newRow("feedback") << run<QCoro::Task<NetResponse>>([] {
            return ReportApi::instance().feedback("a@b.co", "slow", "logs_1.zip");
        }) << QByteArray("POST") << "/report/problem/add"
                                  << "" << true
                                  << QByteArray(
                                         "{\"problem\":\"slow\",\"reportEmail\":\"a@b.co\","
                                         "\"logTag\":\"logs_1.zip\"}");
    }
    void endpoints() {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(bool, token);
        QFETCH(QByteArray, body);
        const QString fullPath = "/brimsel/api" + path;
        answerEverything(fullPath, "{\"code\":\"success\",\"msg\":\"\",\"success\":true}");

        call();
        const auto sent = server_.requestsTo(fullPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, method);
        QCOMPARE(sent[0].query.toString(), query);
        QCOMPARE(sent[0].headers.value("x-token"), token ? QByteArray("tok-9") : QByteArray());
        QCOMPARE(sent[0].headers.contains("x-token"), token);
        QCOMPARE(sent[0].body, body);
        if (!body.isEmpty()) {
            QCOMPARE(sent[0].headers.value("content-type"), QByteArray("application/json"));
        }
        QVERIFY(sent[0].headers.contains("accept-language"));
    }

    void diagnosticLogUpload() {
        const QString archive = install_.path() + "/logs_2024.zip";
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("archive-bytes");
        file.close();
        answerEverything("/brimsel/api/report/diagLog/upload", "{\"code\":\"success\"}");

        QVERIFY(QCoro::waitFor(ReportApi::instance().uploadDiagLog(archive, "dev-7")).isSuccess());
        const auto sent = server_.requestsTo("/brimsel/api/report/diagLog/upload");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].headers.value("x-token"), QByteArray("tok-9"));
        QCOMPARE(sent[0].headers.value("brimsel-log-name"), QByteArray("logs_2024.zip"));
        QCOMPARE(sent[0].headers.value("brimsel-devicecode"), QByteArray("dev-7"));
        QCOMPARE(sent[0].headers.value("brimsel-log-md5"),
                 EncryptUtils::md5Encrypt("archive-bytes").toLatin1());
        QVERIFY(sent[0].body.contains("name=\"file\"; filename=\"logs_2024.zip\""));
    }

    void unreadFlag() {
        const QString path = "/brimsel/api/workTicket/unread/query";
        answerEverything(path, "{\"code\":\"success\",\"data\":{\"flag\":true,\"unReadCount\":2}}");
        QCoro::waitFor(WorkTicketApi::instance().queryUnread());
        QVERIFY(GlobalState::instance().hasUnreadTicket());
        server_.on(path, Answer::json(500, "{\"code\":\"ERR\",\"msg\":\"down\"}"));
        QCoro::waitFor(WorkTicketApi::instance().queryUnread());
        QVERIFY(!GlobalState::instance().hasUnreadTicket());
    }

    // The location answer is enciphered with the user's key and read back into one list.
    void locationsAreDeciphered() {
        const QString plain =
            "{\"beginArray\":[{\"ZNodeCode\":\"a\"}],\"array\":[{\"ZNodeCode\":\"b\"}],"
            "\"endArray\":[{\"ZNodeCode\":\"c\",\"ipInfo\":[{\"ip\":\"1.2.3.4\"}]}]}";
        const QByteArray key = EncryptUtils::getAESSecret(QString("u-1"))->toUtf8();
        QCOMPARE(key.size(), 16);
        QCOMPARE(QString(key), EncryptUtils::md5Encrypt("qlmwzp2v3c8kbhxou-1").left(16));
        const QByteArray cipher =
            EncryptUtils::aesEncryptBytes(plain.toUtf8(), key, "w8tn4kxe6rz0pm2q").toBase64();
        answerEverything("/brimsel/api/dropOffPoint/getV2",
                         "{\"code\":\"success\",\"data\":{\"ciphertext\":\"" + cipher + "\"}}");

        const auto locations = QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList());
        QCOMPARE(locations.size(), size_t(3));
        QCOMPARE(locations[0].ZNodeCode, std::optional<QString>("a"));
        QCOMPARE(locations[2].ipInfo->at(0).ip, std::optional<QString>("1.2.3.4"));
        QVERIFY(toasts_.isEmpty());

        // Another user's key cannot read it: an empty list and a toast.
        UserInfoResponseData other = *UserUtils::userModule().value();
        other.uuid = "u-2";
        UserUtils::userModule().set(other);
        QVERIFY(QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList()).empty());
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});
    }

    void locationAnswerShapes_data() {
        QTest::addColumn<QString>("plaintext");
        QTest::addColumn<QStringList>("nodes");  // {"none"}: no list at all
        QTest::newRow("three lists joined in order")
            << R"({"endArray":[{"ZNodeCode":"c"}],"array":[{"ZNodeCode":"b"}],)"
               R"("beginArray":[{"ZNodeCode":"a"}]})"
            << QStringList{"a", "b", "c"};
        QTest::newRow("missing and misshapen lists count as empty")
            << R"({"array":{"ZNodeCode":"b"},"endArray":[{"ZNodeCode":"c"}]})" << QStringList{"c"};
        QTest::newRow("entries that are not locations are skipped")
            << R"({"beginArray":[{"ZNodeCode":"a"},5,null],"endArray":[["x"],{"ZNodeCode":"c"}]})"
            << QStringList{"a", "c"};
        QTest::newRow("not an object") << "[1,2]" << QStringList{"none"};
        QTest::newRow("not JSON") << "<html>" << QStringList{"none"};
    }
    void locationAnswerShapes() {
        QFETCH(QString, plaintext);
        QFETCH(QStringList, nodes);
        const auto locations = DropOffPointApi::decodeLocations(plaintext);
        QStringList found;
        for (const auto& location : locations.value_or(std::vector<DropOffPointsResponseArray>())) {
            found << location.ZNodeCode.value_or("?");
        }
        QCOMPARE(locations ? found : QStringList{"none"}, nodes);
    }

    void configurationPayload() {
        const QString path = "/brimsel/api/pickUpPoint/config";
        answerEverything(path, "{\"code\":\"whatever\",\"data\":{\"mixed-port\":\"7890\"}}");
        const auto config =
            QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN"));
        QCOMPARE(config->mixedPort, std::optional<qint64>(7890));

        answerEverything(path, "{\"code\":\"success\"}");
        QVERIFY(!QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN")));
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});

        server_.on(path, Answer::json(500, "{\"code\":\"ERR_X\",\"msg\":\"no config\"}"));
        QVERIFY(!QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN")));
        QCOMPARE(toasts_.last(), QString("no config"));
    }

    // The live record is stored; without it the stored one stands in; without both, a toast.
    void publicIpRecord() {
        LocalStorage::remove(StorageKeys::ipInfo);
        server_.on("/getIpInfo",
                   Answer::json(200, "{\"country_code\":\"JP\",\"endIP\":\"9.9.9.9\"}"));
        const auto live = QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync());
        QCOMPARE(live->countryCode, std::optional<QString>("JP"));
        QCOMPARE(live->xSource.get(), QString());
        QVERIFY(!server_.requestsTo("/getIpInfo")[0].headers.contains("x-token"));

        server_.on("/getIpInfo", Answer::json(502, "{\"code\":\"DOWN\",\"msg\":\"down\"}"));
        const auto stored = QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync());
        QCOMPARE(stored->endIP, std::optional<QString>("9.9.9.9"));
        QVERIFY(toasts_.isEmpty());
        // The pipeline's own refresh is made with the flag off: one request, no second refresh.
        QCOMPARE(server_.requestsTo("/getIpInfo").size(), 3);

        LocalStorage::remove(StorageKeys::ipInfo);
        QVERIFY(!QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync(false)));
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});
    }
};

QTEST_GUILESS_MAIN(TestApiGroups)
#include "tst_api_groups.moc"
