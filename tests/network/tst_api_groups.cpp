/*
 * Drives the API groups against an in-process HTTP server and checks both the requests they send
 * and how they report what comes back. Each case registers an answer for a path, runs the
 * operation to completion, then compares the logged request, the returned record or failure, the
 * recorded toasts and the global sign state. One table of operations feeds three data-driven
 * tests, so a failure rule is checked on each operation in it, while separate tests cover
 * encoding, log upload, enciphered locations and the public IP record. The singletons, storage and
 * recorders are shared by the tests, so init() restores a signed-in user before each row.
 */
#include "account/user_utils.h"
#include "app/pipeline_hooks.h"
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
#include "support/unread_ticket_flag.h"

#include <QTest>
#include <functional>

using Answer = LocalHttpServer::Answer;
// QTest tables keep their cells as meta types, so a type used in addColumn() and QFETCH has to be
// known to Qt's meta-type system; the other declarations below serve the same end.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<QString>)
using Call = std::function<void()>;
Q_DECLARE_METATYPE(Call)
// Runs an operation and gives its failure, or nothing when it gave its record.
using FailingCall = std::function<std::optional<ApiFailure>()>;
Q_DECLARE_METATYPE(FailingCall)

namespace {

// Wraps an operation for tests that look only at the request sent: the outcome is dropped, so an
// operation that ends in failure passes through here unnoticed.
template <typename Start>
Call run(Start start) {
    // The task is started inside the closure, not when the table is built, because rows are made
    // before init() has prepared the user and the server. waitFor() runs an event loop until the
    // task ends, which lets the test body read synchronously.
    return [start] { QCoro::waitFor(start()); };
}

// Brings operations with different record types to one signature, so that they can share a table
// column. The record itself is lost; tests that need it call the group directly.
template <typename Start>
FailingCall failureOf(Start start) {
    return [start]() -> std::optional<ApiFailure> {
        const auto result = QCoro::waitFor(start());
        if (result) {
            return std::nullopt;
        }
        // Copied out by value, since the result it belongs to ends with this call.
        return ApiFailure(result.failure());
    };
}

// Every operation of every group, with the path it asks and whether it shows its own failure.
struct Operation {
    const char* name;
    // Relative to the API root: the tests put "/brimsel/api" in front, so "/base/logout" is served
    // at "/brimsel/api/base/logout".
    QString path;
    // An expectation written by hand, not read from the groups. An operation that starts or stops
    // showing its own failures needs this value changed with it.
    bool toasts;
    FailingCall call;
};

// Building the list sends nothing; each closure reaches its group only when called. A new
// operation added here gains rows in failurePolicy, transferFailure and answerWithoutData at once.
// The log upload and the public IP query are not in it, as they have tests of their own.
QList<Operation> everyOperation() {
    // Requests are default-constructed or filled with placeholders because only the handling of
    // the answer matters to the users of this list; bodies and queries are pinned in endpoints().
    return {
        {"signUp", "/base/register/check", false,
         failureOf([] { return BaseApi::instance().signUp(SignUpRequestEntity()); })},
        {"sendSignUpEmailCode", "/base/register/email/sendCode", false,
         failureOf([] { return BaseApi::instance().sendSignUpEmailCode(SendEmailCodeEntity()); })},
        {"signInV2", "/base/V2Login", false,
         failureOf([] { return BaseApi::instance().signInV2(SignInRequestEntity()); })},
        {"getTokenV2", "/base/V2GetToken", false,
         failureOf([] { return BaseApi::instance().getTokenV2(GetTokenRequestEntity()); })},
        {"logout", "/base/logout", false,
         failureOf([] { return BaseApi::instance().logout(LogoutRequestEntity()); })},
        {"getUserInfo", "/clientUser/getInfo", false,
         failureOf([] { return BaseClientUserApi::instance().getUserInfo(); })},
        {"modifyPassword", "/clientUser/modifyPwd", false, failureOf([] {
             return BaseClientUserApi::instance().modifyPassword(ModifyPasswordRequestEntity());
         })},
        {"initPassword", "/clientUser/initPwd", false, failureOf([] {
             return BaseClientUserApi::instance().initPassword(InitPasswordRequestEntity());
         })},
        {"destroyData", "/clientUser/destroyData", false,
         failureOf([] { return BaseClientUserApi::instance().destroyData(); })},
        {"checkRegionalAvailability", "/clientUser/regionalRestrict/check", true,
         failureOf([] { return BaseClientUserApi::instance().checkRegionalAvailability(); })},
        {"getFavoriteLocationList", "/clientUser/collections", false,
         failureOf([] { return BaseClientUserApi::instance().getFavoriteLocationList(); })},
        {"addFavoriteLocation", "/clientUser/collection", false,
         failureOf([] { return BaseClientUserApi::instance().addFavoriteLocation("n", "", ""); })},
        {"deleteFavorite", "/clientUser/collection", false,
         failureOf([] { return BaseClientUserApi::instance().deleteFavorite("n"); })},
        {"removeDevice", "/base/clientUser/V2Offline", false, failureOf([] {
             return ClientUserApi::instance().removeDevice(RemoveDeviceRequestEntity());
         })},
        {"sendForgetPasswordCode", "/base/clientUser/forgetPwd/send", false, failureOf([] {
             return ClientUserApi::instance().sendForgetPasswordCode(SendEmailCodeEntity());
         })},
        {"forgetPassword", "/base/clientUser/forgetPwd/check", false, failureOf([] {
             return ClientUserApi::instance().forgetPassword(ForgetPasswordRequestEntity());
         })},
        {"getAppVersion", "/client/version/query", false,
         failureOf([] { return ClientApi::instance().getAppVersion("windows"); })},
        {"getDeviceList", "/device/list", false,
         failureOf([] { return DeviceApi::instance().getDeviceList(); })},
        {"getDropOffPointList", "/dropOffPoint/getV2", true,
         failureOf([] { return DropOffPointApi::instance().getDropOffPointList(); })},
        {"getPickUpPointConfigAsync", "/pickUpPoint/config", true,
         failureOf([] { return PickUpPointApi::instance().getPickUpPointConfigAsync("JP"); })},
        {"getRuleListAsync", "/groupRule/get", true,
         failureOf([] { return GroupRuleApi::instance().getRuleListAsync("JP"); })},
        {"queryUnread", "/workTicket/unread/query", false,
         failureOf([] { return WorkTicketApi::instance().queryUnread(); })},
        {"queryList", "/workTicket/list/query", false,
         failureOf([] { return WorkTicketApi::instance().queryList(); })},
        {"queryDesc", "/workTicket/desc/query", false,
         failureOf([] { return WorkTicketApi::instance().queryDesc(1); })},
        {"close", "/workTicket/close", false,
         failureOf([] { return WorkTicketApi::instance().close(1); })},
        {"feedback", "/report/problem/add", false,
         failureOf([] { return ReportApi::instance().feedback("a@b.co", "x", ""); })},
    };
}

}  // namespace

// QTest runs the private slots on one object, so the members keep their values from test to test
// unless init() resets them. A slot ending in _data fills the table for the slot of the same name
// without that ending.
class TestApiGroups : public QObject {
    Q_OBJECT

private:
    // Its directory holds the settings file and the archive made for the upload test, so the test
    // writes nothing to a real installation.
    TempInstall install_;
    // init() empties its request log but does not withdraw answers, so a test must register the
    // answer it relies on instead of assuming that a path is unknown. Registering a path again
    // replaces its answer, which several tests use to change the outcome midway.
    LocalHttpServer server_;
    // Texts passed to the toast hook, in order. Comparing the whole list proves both the wording
    // and that nothing was shown twice.
    QStringList toasts_;
    int regionDialogs_ = 0;

    // Answers the given path with status 200 and this body, whatever the request's method or
    // query.
    void answerEverything(const QString& path, const QByteArray& body) {
        server_.on(path, Answer::json(200, body));
    }

    // One row per operation: how to call it, its path, whether it toasts its failures.
    static void operationRows() {
        // The column order has to match the order in which the cells are streamed below, and the
        // names have to match the QFETCH names in the tests that use these rows.
        QTest::addColumn<FailingCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("toasts");
        for (const Operation& operation : everyOperation()) {
            QTest::newRow(operation.name) << operation.call << operation.path << operation.toasts;
        }
    }

private slots:
    // Runs once, before the first init(). The API host is set first so that addresses taken from
    // the configuration afterwards lead to the local server.
    void initTestCase() {
        AppConfig::instance().environment.apiHost = server_.baseUrl();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        // Stands in for the user interface: the text is recorded instead of shown, so a run
        // without windows can still check what the user would have seen.
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_ << text; };
        ViewHooks::instance().showNotAvailableUseView = [this] { ++regionDialogs_; };
        installPipelineHooks();
        GlobalState::instance().init(true);
    }

    // QTest calls this before each test and also before each row of a table. That matters because
    // a row that ends the session would otherwise leave the next one signed out.
    void init() {
        // Tests compare the number of logged requests with exact counts, so requests left from an
        // earlier row would break them.
        server_.requests.clear();
        toasts_.clear();
        regionDialogs_ = 0;
        GlobalState::instance().signState.set(SignState::signIn());
        // Not only publicIpRecord needs this answer: the pipeline can refresh the IP record by
        // itself after a failure, and that request should find a valid reply.
        server_.on("/getIpInfo", Answer::json(200, "{\"country_code\":\"JP\"}"));
        UserInfoResponseData user;
        // These values reappear in the expectations: the token in the x-token header, the email in
        // the body that closes a ticket, the uuid in the key for the locations, and the platform
        // in the query "platform=win". Changing one here means changing those too.
        user.token = "tok-9";
        user.email = "ann@example.com";
        user.uuid = "u-1";
        user.queryPlatform = "win";
        UserUtils::userModule().set(user);
    }

    void addresses() {
        QCOMPARE(NetUrl::baseUrl(), server_.baseUrl() + "/brimsel/api");
        // The IP query sits directly on the host, outside the "/brimsel/api" root that the other
        // addresses share.
        QCOMPARE(IpInfoAPi::instance().url, server_.baseUrl() + "/getIpInfo");
        QCOMPARE(BaseClientUserApi::instance().prefix,
                 server_.baseUrl() + "/brimsel/api/clientUser");
        // Two groups deal with the user under different prefixes, "/clientUser" and
        // "/base/clientUser"; a request sent through the wrong one would miss its path.
        QCOMPARE(ClientUserApi::instance().prefix,
                 server_.baseUrl() + "/brimsel/api/base/clientUser");
    }

    // Every endpoint: method, address, query, whether it carries the session token, and body.
    void endpoints_data() {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // True when the x-token header must be present; false demands that it is absent, even
        // though a user with a token is stored in either case.
        QTest::addColumn<bool>("token");
        // Compared byte for byte, so key order and the way unset fields are written count as well.
        // An empty value means that the request must have no body.
        QTest::addColumn<QByteArray>("body");

        // shareCode is left unset here and is still expected in the body, as an empty string,
        // unlike the unset fields of the sign-in request, which are expected as null.
        SignUpRequestEntity signUp;
        signUp.deviceCode = "dev";
        signUp.email = "a@b.co";
        signUp.password = "enc";
        signUp.verifyCode = "1234";
        QTest::newRow("sign-up") << run([signUp] { return BaseApi::instance().signUp(signUp); })
                                 << QByteArray("POST") << "/base/register/check"
                                 << "" << false
                                 << QByteArray(
                                        "{\"deviceCode\":\"dev\",\"email\":\"a@b.co\","
                                        "\"password\":\"enc\",\"shareCode\":\"\","
                                        "\"verifyCode\":\"1234\"}");
        // Captured by value in this row and again in the "reset code" row: the two operations send
        // the same body to different paths.
        SendEmailCodeEntity code;
        code.email = "a@b.co";
        QTest::newRow("sign-up code")
            << run([code] { return BaseApi::instance().sendSignUpEmailCode(code); })
            << QByteArray("POST") << "/base/register/email/sendCode"
            << "" << false << QByteArray("{\"email\":\"a@b.co\"}");
        // Only the name and password are set; the other fields must still be sent, as null, with
        // fcmToken at the end.
        SignInRequestEntity signIn;
        signIn.username = "a@b.co";
        signIn.password = "enc";
        QTest::newRow("sign-in") << run([signIn] { return BaseApi::instance().signInV2(signIn); })
                                 << QByteArray("POST") << "/base/V2Login"
                                 << "" << false
                                 << QByteArray(
                                        "{\"deviceCode\":null,\"deviceName\":null,"
                                        "\"deviceOs\":null,\"deviceType\":null,\"flag\":null,"
                                        "\"password\":\"enc\",\"username\":\"a@b.co\","
                                        "\"verifyCode\":null,\"fcmToken\":null}");
        // The token to be exchanged travels in the body, so the row expects no x-token header
        // although the request does contain a token.
        GetTokenRequestEntity getToken;
        getToken.flag = "google";
        getToken.token = "base";
        QTest::newRow("session token")
            << run([getToken] { return BaseApi::instance().getTokenV2(getToken); })
            << QByteArray("POST") << "/base/V2GetToken"
            << "" << false
            << QByteArray(
                   "{\"deviceCode\":null,\"deviceName\":null,"
                   "\"deviceOs\":null,\"deviceType\":null,"
                   "\"flag\":\"google\",\"token\":\"base\","
                   "\"fcmToken\":null}");
        LogoutRequestEntity logout;
        logout.email = "ann@example.com";
        QTest::newRow("sign-out") << run([logout] { return BaseApi::instance().logout(logout); })
                                  << QByteArray("POST") << "/base/logout"
                                  << "" << true
                                  << QByteArray(
                                         "{\"deviceCode\":null,\"deviceName\":null,"
                                         "\"email\":\"ann@example.com\",\"phoneNum\":null,"
                                         "\"userUuid\":null}");
        QTest::newRow("user record")
            << run([] { return BaseClientUserApi::instance().getUserInfo(); }) << QByteArray("GET")
            << "/clientUser/getInfo"
            << "" << true << QByteArray();
        ModifyPasswordRequestEntity modify;
        modify.newPwd = "n";
        modify.oldPwd = "o";
        QTest::newRow("change password")
            << run([modify] { return BaseClientUserApi::instance().modifyPassword(modify); })
            << QByteArray("POST") << "/clientUser/modifyPwd"
            << "" << true << QByteArray("{\"newPwd\":\"n\",\"oldPwd\":\"o\"}");
        InitPasswordRequestEntity first;
        first.password = "p";
        QTest::newRow("first password")
            << run([first] { return BaseClientUserApi::instance().initPassword(first); })
            << QByteArray("POST") << "/clientUser/initPwd"
            << "" << true << QByteArray("{\"password\":\"p\"}");
        // A POST without a body: the account is told only by the session token, and the content
        // type goes unchecked because there is nothing to describe.
        QTest::newRow("delete account")
            << run([] { return BaseClientUserApi::instance().destroyData(); }) << QByteArray("POST")
            << "/clientUser/destroyData"
            << "" << true << QByteArray();
        QTest::newRow("region check")
            << run([] { return BaseClientUserApi::instance().checkRegionalAvailability(); })
            << QByteArray("GET") << "/clientUser/regionalRestrict/check"
            << "" << true << QByteArray();
        QTest::newRow("favourites")
            << run([] { return BaseClientUserApi::instance().getFavoriteLocationList(); })
            << QByteArray("GET") << "/clientUser/collections"
            << "" << true << QByteArray();
        // The three arguments become znode_code, area and city, in that order.
        QTest::newRow("add favourite") << run([] {
            return BaseClientUserApi::instance().addFavoriteLocation("n1", "Japan", "Tokyo");
        }) << QByteArray("POST") << "/clientUser/collection"
                                       << "" << true
                                       << QByteArray(
                                              "{\"znode_code\":\"n1\",\"area\":\"Japan\","
                                              "\"city\":\"Tokyo\"}");
        // Shares its path with the row above and differs by the method. The DELETE has a body with
        // the same three keys, where area and city are sent empty because the operation takes only
        // the code.
        QTest::newRow("remove favourite")
            << run([] { return BaseClientUserApi::instance().deleteFavorite("n1"); })
            << QByteArray("DELETE") << "/clientUser/collection"
            << "" << true
            << QByteArray(
                   "{\"znode_code\":\"n1\",\"area\":\"\","
                   "\"city\":\"\"}");
        // The session is named inside the body by flag and token, and so the header must be left
        // out. The ids are a list even for one device: {42} becomes [42].
        RemoveDeviceRequestEntity remove;
        remove.flag = "xtoken";
        remove.token = "tok-9";
        remove.deviceIds = std::vector<qint64>{42};
        QTest::newRow("remove device")
            << run([remove] { return ClientUserApi::instance().removeDevice(remove); })
            << QByteArray("POST") << "/base/clientUser/V2Offline"
            << "" << false
            << QByteArray(
                   "{\"flag\":\"xtoken\",\"token\":\"tok-9\","
                   "\"deviceIds\":[42]}");
        QTest::newRow("reset code")
            << run([code] { return ClientUserApi::instance().sendForgetPasswordCode(code); })
            << QByteArray("POST") << "/base/clientUser/forgetPwd/send"
            << "" << false << QByteArray("{\"email\":\"a@b.co\"}");
        ForgetPasswordRequestEntity reset;
        reset.code = "9";
        reset.email = "a@b.co";
        reset.password = "enc";
        QTest::newRow("reset password")
            << run([reset] { return ClientUserApi::instance().forgetPassword(reset); })
            << QByteArray("POST") << "/base/clientUser/forgetPwd/check"
            << "" << false
            << QByteArray(
                   "{\"code\":\"9\",\"email\":\"a@b.co\","
                   "\"password\":\"enc\"}");
        QTest::newRow("version") << run([] {
            return ClientApi::instance().getAppVersion("windows");
        }) << QByteArray("GET") << "/client/version/query"
                                 << "type=windows" << true << QByteArray();
        QTest::newRow("devices") << run([] { return DeviceApi::instance().getDeviceList(); })
                                 << QByteArray("GET") << "/device/list"
                                 << "" << true << QByteArray();
        // The caller passes no platform; "win" comes from the queryPlatform of the user stored by
        // init().
        QTest::newRow("locations")
            << run([] { return DropOffPointApi::instance().getDropOffPointList(); })
            << QByteArray("GET") << "/dropOffPoint/getV2"
            << "platform=win" << true << QByteArray();
        QTest::newRow("configuration")
            << run([] { return PickUpPointApi::instance().getPickUpPointConfigAsync("JP"); })
            << QByteArray("GET") << "/pickUpPoint/config"
            << "country=JP" << true << QByteArray();
        QTest::newRow("rules") << run([] {
            return GroupRuleApi::instance().getRuleListAsync("JP");
        }) << QByteArray("GET") << "/groupRule/get"
                               << "country=JP" << true << QByteArray();
        QTest::newRow("unread") << run([] { return WorkTicketApi::instance().queryUnread(); })
                                << QByteArray("GET") << "/workTicket/unread/query"
                                << "" << true << QByteArray();
        QTest::newRow("reports") << run([] { return WorkTicketApi::instance().queryList(); })
                                 << QByteArray("GET") << "/workTicket/list/query"
                                 << "" << true << QByteArray();
        // The number goes into the query for this GET, while closing the same ticket below sends
        // it as a JSON number in the body.
        QTest::newRow("report") << run([] { return WorkTicketApi::instance().queryDesc(17); })
                                << QByteArray("GET") << "/workTicket/desc/query"
                                << "orderId=17" << true << QByteArray();
        // Only the ticket number is passed; the expected userEmail is that of the stored user.
        QTest::newRow("close report")
            << run([] { return WorkTicketApi::instance().close(17); }) << QByteArray("POST")
            << "/workTicket/close"
            << "" << true << QByteArray("{\"orderId\":17,\"userEmail\":\"ann@example.com\"}");
        // The arguments are email, problem and log name, but the body lists the problem first. All
        // three are strings, so a swapped pair would compile and be caught only by this
        // comparison.
        QTest::newRow("feedback") << run([] {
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
        // This reply has no "data", so the groups that read a payload end in failure here. That
        // does not disturb the test, which looks only at the request.
        answerEverything(fullPath, "{\"code\":\"success\",\"msg\":\"\",\"success\":true}");

        call();
        const auto sent = server_.requestsTo(fullPath);
        // Exactly one request: a repeated attempt or a duplicate send fails the row. It also
        // guards the access to sent[0] below, since QCOMPARE leaves the function on a mismatch.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, method);
        QCOMPARE(sent[0].query.toString(), query);
        QCOMPARE(sent[0].headers.value("x-token"), token ? QByteArray("tok-9") : QByteArray());
        // A missing header and an empty one both read as an empty value, so presence is checked
        // separately.
        QCOMPARE(sent[0].headers.contains("x-token"), token);
        QCOMPARE(sent[0].body, body);
        if (!body.isEmpty()) {
            QCOMPARE(sent[0].headers.value("content-type"), QByteArray("application/json"));
        }
        QVERIFY(sent[0].headers.contains("accept-language"));
    }

    // Query values are encoded: a value with the query's own delimiters arrives as it was given.
    void queryValuesAreEncoded() {
        const QString path = "/brimsel/api/groupRule/get";
        answerEverything(path, "{\"code\":\"success\",\"data\":{}}");
        // The value holds a space and the characters & = + #. Sent raw, the & would begin a second
        // parameter named c and the # would cut off the rest as a fragment.
        QVERIFY(QCoro::waitFor(GroupRuleApi::instance().getRuleListAsync("A B&c=d+e#f")).ok());
        const auto sent = server_.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].query.queryItemValue("country", QUrl::FullyDecoded),
                 QString("A B&c=d+e#f"));
        // One item proves that the & inside the value did not split the query.
        QCOMPARE(sent[0].query.queryItems().size(), 1);
    }

    void diagnosticLogUpload() {
        const QString archive = install_.path() + "/logs_2024.zip";
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("archive-bytes");
        // Closing writes the buffered bytes to disk; the upload opens the archive by its path and
        // would otherwise find it incomplete.
        file.close();
        answerEverything("/brimsel/api/report/diagLog/upload", "{\"code\":\"success\"}");

        QVERIFY(QCoro::waitFor(ReportApi::instance().uploadDiagLog(archive, "dev-7")).ok());
        const auto sent = server_.requestsTo("/brimsel/api/report/diagLog/upload");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].headers.value("x-token"), QByteArray("tok-9"));
        // Only the last part of the path is sent, so the local directory stays out of the request.
        QCOMPARE(sent[0].headers.value("brimsel-log-name"), QByteArray("logs_2024.zip"));
        QCOMPARE(sent[0].headers.value("brimsel-devicecode"), QByteArray("dev-7"));
        // The digest covers the file's own bytes, not the multipart body around them. It is made
        // from the same 13 characters that were written above.
        QCOMPARE(sent[0].headers.value("brimsel-log-md5"),
                 EncryptUtils::md5Encrypt("archive-bytes").toLatin1());
        // Looks for one part header instead of comparing the whole body, which also contains a
        // multipart boundary that the test does not fix.
        QVERIFY(sent[0].body.contains("name=\"file\"; filename=\"logs_2024.zip\""));
    }

    // The failure policy of every group operation, one row per operation and kind of failure:
    // a service error is toasted only by the operations that show their failures themselves, a
    // failure of the transfer likewise, and the session codes end the session whoever asked.
    void failurePolicy_data() {
        QTest::addColumn<FailingCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<bool>("toasts");
        // Expected to be true for both session codes, also for operations that send no token, such
        // as signUp.
        QTest::addColumn<bool>("endsSession");
        QTest::addColumn<int>("regionDialogs");

        // The three answers share the message "refused" and differ in code and status, so the
        // message checks can be the same for each row while the code decides what else must
        // happen.
        const Answer serviceError =
            Answer::json(500, "{\"code\":\"ERR_X\",\"msg\":\"refused\",\"success\":false}");
        const Answer expired = Answer::json(
            401, "{\"code\":\"ERR_TOKEN_EXPIRED\",\"msg\":\"refused\",\"success\":false}");
        const Answer region = Answer::json(
            403, "{\"code\":\"ERR_COUNTRY_BLACKLIST\",\"msg\":\"refused\",\"success\":false}");
        // Each of the 26 operations gets three rows, 78 in all, named like "signUp: token code" so
        // that a failing pair can be read from the report.
        for (const Operation& operation : everyOperation()) {
            const auto row = [&](const char* kind) {
                // newRow() copies the name, which is why a temporary string is enough. The address
                // is returned so that each kind can stream its own cells into the row.
                return &QTest::newRow(qPrintable(QString("%1: %2").arg(operation.name, kind)));
            };
            *row("service error") << operation.call << operation.path << serviceError
                                  << std::optional<QString>("ERR_X") << operation.toasts << false
                                  << 0;
            *row("token code") << operation.call << operation.path << expired
                               << std::optional<QString>("ERR_TOKEN_EXPIRED") << operation.toasts
                               << true << 0;
            *row("region refusal")
                << operation.call << operation.path << region
                << std::optional<QString>("ERR_COUNTRY_BLACKLIST") << operation.toasts << true << 1;
        }
    }
    void failurePolicy() {
        QFETCH(FailingCall, call);
        QFETCH(QString, path);
        QFETCH(Answer, answer);
        QFETCH(std::optional<QString>, code);
        QFETCH(bool, toasts);
        QFETCH(bool, endsSession);
        QFETCH(int, regionDialogs);
        server_.on("/brimsel/api" + path, answer);

        const std::optional<ApiFailure> failure = call();
        // Has to come before the failure is read: it leaves the function when the operation
        // succeeded, and the optional would be empty.
        QVERIFY(failure);
        QCOMPARE(failure->code, code);
        QCOMPARE(failure->message, QString("refused"));
        QCOMPARE(failure->endedSession(), endsSession);
        // Ending the session adds no toast of its own: an operation that does not show its
        // failures must leave the list empty even for an expired token.
        QCOMPARE(toasts_, toasts ? QStringList{"refused"} : QStringList());
        // init() signed the user in, so being signed out here can only come from this call.
        QCOMPARE(GlobalState::instance().isSignOut(), endsSession);
        // The region refusal opens the dialog once in addition to any toast; an expired token ends
        // the session without it.
        QCOMPARE(regionDialogs_, regionDialogs);
    }

    // A transfer that fails (nothing listens) is a failure without a code, toasted only by the
    // groups that show their failures.
    void transferFailure_data() { operationRows(); }
    void transferFailure() {
        QFETCH(FailingCall, call);
        QFETCH(QString, path);
        QFETCH(bool, toasts);
        Answer hangUp;
        // The server takes part but drops the connection in place of a reply, so there is no
        // status or body from which a code could be read.
        hangUp.mode = Answer::Mode::hangUp;
        server_.on("/brimsel/api" + path, hangUp);

        const std::optional<ApiFailure> failure = call();
        QVERIFY(failure);
        QVERIFY(!failure->code);
        // Only the beginning is fixed, as the rest of the text may describe the particular error.
        // The toast must then equal the full message.
        QVERIFY(failure->message.startsWith(translate("networkError")));
        QCOMPARE(toasts_, toasts ? QStringList{failure->message} : QStringList());
        // A network fault alone must not sign the user out, not even for requests that carry the
        // token.
        QVERIFY(GlobalState::instance().isSignIn());
    }

    // A 2xx answer without "data": a failure only for the groups that read the payload.
    void answerWithoutData_data() { operationRows(); }
    void answerWithoutData() {
        QFETCH(FailingCall, call);
        QFETCH(QString, path);
        QFETCH(bool, toasts);
        answerEverything("/brimsel/api" + path, "{\"code\":\"success\",\"msg\":\"\"}");
        const std::optional<ApiFailure> failure = call();
        // The regional check reads no payload: an answer is all it needs.
        const bool readsPayload = toasts && !path.endsWith("/regionalRestrict/check");
        // The other operations must succeed on this reply, so a missing payload is left for their
        // callers to handle.
        QCOMPARE(bool(failure), readsPayload);
        QCOMPARE(toasts_,
                 readsPayload ? QStringList{translate("networkDataIsNull")} : QStringList());
    }

    // The group hands the answer over; the unread flag is set by the function that the screens
    // call: the answer's flag, false on any failure.
    void unreadFlag() {
        const QString path = "/brimsel/api/workTicket/unread/query";
        answerEverything(path, "{\"code\":\"success\",\"data\":{\"flag\":true,\"unReadCount\":2}}");
        // Starts from false so that the two checks below can tell the plain query, which must
        // leave the flag alone, from refresh(), which must raise it.
        GlobalState::instance().hasUnreadTicket.set(false);
        const auto answer = QCoro::waitFor(WorkTicketApi::instance().queryUnread());
        QCOMPARE(answer->data->unReadCount, std::optional<qint64>(2));
        QVERIFY(!GlobalState::instance().hasUnreadTicket());
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QVERIFY(GlobalState::instance().hasUnreadTicket());
        // The flag is true at this point, so the last check shows that a failed refresh lowers it
        // and does not keep the old value.
        server_.on(path, Answer::json(500, "{\"code\":\"ERR\",\"msg\":\"down\"}"));
        QCoro::waitFor(UnreadTicketFlag::refresh());
        QVERIFY(!GlobalState::instance().hasUnreadTicket());
        QVERIFY(toasts_.isEmpty());
    }

    // The location answer is enciphered with the user's key and read back into one list.
    void locationsAreDeciphered() {
        // Three lists in one object, with one node each, plus a nested ipInfo entry to show that
        // inner records survive the round trip.
        const QString plain =
            "{\"beginArray\":[{\"ZNodeCode\":\"a\"}],\"array\":[{\"ZNodeCode\":\"b\"}],"
            "\"endArray\":[{\"ZNodeCode\":\"c\",\"ipInfo\":[{\"ip\":\"1.2.3.4\"}]}]}";
        // The key has to be the one the group will derive for the user from init(), whose uuid is
        // the same "u-1".
        const QByteArray key = EncryptUtils::getAESSecret(QString("u-1"))->toUtf8();
        QCOMPARE(key.size(), 16);
        // Spells out the derivation: the uuid is appended to a fixed text, and the first 16 of the
        // 32 hex digits of the MD5 serve as the key characters. Another uuid therefore gives
        // another key.
        QCOMPARE(QString(key), EncryptUtils::md5Encrypt("qlmwzp2v3c8kbhxou-1").left(16));
        // Base64 turns the cipher bytes into plain text that can stand inside a JSON string.
        const QByteArray cipher =
            EncryptUtils::aesEncryptBytes(plain.toUtf8(), key, "w8tn4kxe6rz0pm2q").toBase64();
        answerEverything("/brimsel/api/dropOffPoint/getV2",
                         "{\"code\":\"success\",\"data\":{\"ciphertext\":\"" + cipher + "\"}}");

        const auto locations =
            QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList()).value();
        // The lists are joined as beginArray, array, endArray, so index 0 is "a" and index 2 is
        // "c".
        QCOMPARE(locations.size(), size_t(3));
        QCOMPARE(locations[0].ZNodeCode, std::optional<QString>("a"));
        QCOMPARE(locations[2].ipInfo->at(0).ip, std::optional<QString>("1.2.3.4"));
        QCOMPARE(server_.requestsTo("/brimsel/api/dropOffPoint/getV2")[0].query.toString(),
                 QString("platform=win"));
        QVERIFY(toasts_.isEmpty());

        // Another user's key cannot read it: an empty list and a toast.
        UserInfoResponseData other = *UserUtils::userModule().value();
        // Works on a copy of the stored user and changes only the uuid. The server still returns
        // the text enciphered for "u-1", so the key now derived for "u-2" does not fit.
        other.uuid = "u-2";
        UserUtils::userModule().set(other);
        // The operation reports a failure, and with the same message as an answer that has no
        // data.
        QVERIFY(!QCoro::waitFor(DropOffPointApi::instance().getDropOffPointList()));
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});
    }

    void locationAnswerShapes_data() {
        QTest::addColumn<QString>("plaintext");
        QTest::addColumn<QStringList>("nodes");  // {"none"}: no list at all
        // The lists appear in reverse in the text, so the expected a, b, c shows that the order
        // comes from the list names and not from their place in the object.
        QTest::newRow("three lists joined in order")
            << R"({"endArray":[{"ZNodeCode":"c"}],"array":[{"ZNodeCode":"b"}],)"
               R"("beginArray":[{"ZNodeCode":"a"}]})"
            << QStringList{"a", "b", "c"};
        // beginArray is missing and array is an object instead of a list; neither spoils the
        // answer, and the one node of endArray is still returned.
        QTest::newRow("missing and misshapen lists count as empty")
            << R"({"array":{"ZNodeCode":"b"},"endArray":[{"ZNodeCode":"c"}]})" << QStringList{"c"};
        // The number, the null and the nested list are dropped one by one, while the valid entries
        // beside them are kept.
        QTest::newRow("entries that are not locations are skipped")
            << R"({"beginArray":[{"ZNodeCode":"a"},5,null],"endArray":[["x"],{"ZNodeCode":"c"}]})"
            << QStringList{"a", "c"};
        // Valid JSON, but with no object at the top there is nowhere to look for the lists, so the
        // result is no list at all and not an empty one.
        QTest::newRow("not an object") << "[1,2]" << QStringList{"none"};
        QTest::newRow("not JSON") << "<html>" << QStringList{"none"};
        // Builds 100,000 brackets opened inside one another; decoding has to give up with no list
        // instead of following that depth.
        QTest::newRow("nested too deeply")
            << "{\"array\":" + QString(100000, '[') + QString(100000, ']') + "}"
            << QStringList{"none"};
    }
    void locationAnswerShapes() {
        QFETCH(QString, plaintext);
        QFETCH(QStringList, nodes);
        // Called directly on the deciphered text, so these rows need neither a server nor a key.
        const auto locations = DropOffPointApi::decodeLocations(plaintext);
        QStringList found;
        // value_or() returns by value, and the loop keeps that temporary alive until it ends.
        for (const auto& location : locations.value_or(std::vector<DropOffPointsResponseArray>())) {
            // A location without a code would show as "?" and fail the comparison, where skipping
            // it would hide the fault.
            found << location.ZNodeCode.value_or("?");
        }
        // Keeps two outcomes apart: an absent list reads as {"none"}, a decoded list without
        // entries as {}.
        QCOMPARE(locations ? found : QStringList{"none"}, nodes);
    }

    void configurationPayload() {
        const QString path = "/brimsel/api/pickUpPoint/config";
        // With status 200 and data present, the text in "code" does not matter. The port comes as
        // the string "7890" and must be read as the number 7890.
        answerEverything(path, "{\"code\":\"whatever\",\"data\":{\"mixed-port\":\"7890\"}}");
        const auto config =
            QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN"));
        QCOMPARE(config->mixedPort, std::optional<qint64>(7890));

        answerEverything(path, "{\"code\":\"success\"}");
        QVERIFY(!QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN")));
        // toasts_ still covers the whole test, so exactly one entry also proves that the
        // successful call above showed nothing.
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});

        server_.on(path, Answer::json(500, "{\"code\":\"ERR_X\",\"msg\":\"no config\"}"));
        QVERIFY(!QCoro::waitFor(PickUpPointApi::instance().getPickUpPointConfigAsync("CN")));
        // The list now has two entries, so only the last is compared: the service's own message is
        // shown, not the text for missing data.
        QCOMPARE(toasts_.last(), QString("no config"));
    }

    // The live record is stored; without it the stored one stands in; without both, a toast.
    void publicIpRecord() {
        // Earlier tests may have left a record in storage; without this the first result could not
        // be credited to the live answer.
        LocalStorage::remove(StorageKeys::ipInfo);
        server_.on("/getIpInfo",
                   Answer::json(200, "{\"country_code\":\"JP\",\"endIP\":\"9.9.9.9\"}"));
        const auto live = QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync());
        QCOMPARE(live->countryCode, std::optional<QString>("JP"));
        QCOMPARE(live->xSource.get(), QString());
        // The IP query is made without the session token although a user is signed in.
        QVERIFY(!server_.requestsTo("/getIpInfo")[0].headers.contains("x-token"));

        server_.on("/getIpInfo", Answer::json(502, "{\"code\":\"DOWN\",\"msg\":\"down\"}"));
        const auto stored = QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync());
        // This address was only in the first answer, so finding it after a 502 shows that the live
        // record had been stored and is now read back.
        QCOMPARE(stored->endIP, std::optional<QString>("9.9.9.9"));
        QVERIFY(toasts_.isEmpty());
        // The pipeline's own refresh is made with the flag off: one request, no second refresh.
        QCOMPARE(server_.requestsTo("/getIpInfo").size(), 3);

        LocalStorage::remove(StorageKeys::ipInfo);
        // The server still answers 502 and storage is empty, so nothing can stand in. The toast
        // appears even with the flag off.
        QVERIFY(!QCoro::waitFor(IpInfoAPi::instance().getIpInfoAsync(false)));
        QCOMPARE(toasts_, QStringList{translate("networkDataIsNull")});
    }
};

// Creates an application object without a graphical interface, which is enough because toasts and
// dialogs go to the recorders. The moc file included after it holds the meta-object code for the
// class, needed here because a Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestApiGroups)
#include "tst_api_groups.moc"
