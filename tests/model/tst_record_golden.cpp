// Every record against a JSON text written by hand from the API's tables: decoding it and encoding
// it again must give back the same members, in the same order, with the same JSON types and
// values. A misspelt member, a member out of place or a wrong type in a record shows here, even
// where the reference service and the client would agree with each other.
#include "model/account_records.h"
#include "model/base_response_entity.h"
#include "model/connect_config_records.h"
#include "model/location_records.h"
#include "model/record_golden_texts.h"
#include "model/server_config_records.h"
#include "model/support_records.h"
#include "model/toml_config_records.h"
#include "model/user_records.h"
#include "model/work_ticket_records.h"
#include "support/json_difference.h"

#include <QTest>
#include <string>

// A record's decoding followed by its encoding.
using RoundTrip = Json (*)(const Json&);
// The function pointer travels through the test table as a column value, which requires its type
// to be declared to Qt.
Q_DECLARE_METATYPE(RoundTrip)
Q_DECLARE_METATYPE(JsonCompare)

using namespace golden;

namespace {

// Passes through the record type and back, so what the record doesn't store, stores under another
// name or stores in another type is changed in the result. The template gives each record a
// function of the same signature, which one column can hold.
template <typename R>
Json roundTrip(const Json& json) {
    return R::fromJson(json).toJson();
}

// Adds one table row that pairs a text with the round trip of its record, and names the row after
// the record so that a failure says which type is wrong. typeName is a string_view, which doesn't
// promise a terminating zero, hence the std::string in between. The columns have to exist before
// the first call.
template <typename R>
void row(const std::string& json) {
    QTest::newRow(std::string(R::typeName).c_str())
        << QByteArray::fromStdString(json) << &roundTrip<R>;
}

}  // namespace

// Holds two table-driven tests: the first runs the records through jsonDifference, the second
// checks jsonDifference itself. If both fail, start with the second, since the first relies on it.
class TestRecordGolden : public QObject {
    Q_OBJECT

private slots:
    // Nested records have rows of their own next to the rows of the records that contain them. An
    // error in a small record therefore fails several rows, and the one with the shortest text
    // shows it most directly.
    void comesBackMemberForMember_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<RoundTrip>("roundTrip");

        // Locations and favourites.
        row<DropOffPointsResponseArrayIpInfo>(ipAddress);
        row<DropOffPointsResponseArray>(location);
        // This answer has no envelope: its three lists sit at the top level, and the same location
        // in each of them shows that all three are decoded and written.
        row<DropOffPointsResponseEntity>(R"({"beginArray": [)" + location + R"(], "array": [)" +
                                         location + R"(], "endArray": [)" + location + "]}");
        row<EncryptionResponseData>(R"({"ciphertext": "q83vEi0mN4T8d6o1Rk2mVQ=="})");
        // Passing false selects the envelope without requestId. The flag has to fit the record,
        // because an additional or missing member is reported as a difference.
        row<EncryptionResponseEntity>(
            envelope(R"({"ciphertext": "q83vEi0mN4T8d6o1Rk2mVQ=="})", false));
        row<FavoriteLocationsResponseData>(favorite);
        // envelope() adds no brackets, so an answer whose data is a list supplies them here.
        row<FavoriteLocationsResponseEntity>(envelope("[" + favorite + "]", true));
        row<AddFavoriteRequestEntity>(
            R"({"znode_code": "jp-tyo-01", "area": "Japan", "city": "Tokyo"})");
        row<DropOffPointSpeedRequestEntity>(speedRequest);
        row<DropOffPointSpeedResponseUpstream>(speedUpstream);
        // code is the number 0 here and not a text as in the envelope. upstream_stats is keyed by
        // the name of an upstream, and its content has to survive as it is, including 38.5 as
        // floating point and 40 and 37 as integers.
        row<DropOffPointSpeedResponseEntity>(
            R"({"code": 0, "error": "", "local_id": "probe-17", "router_name": "router-jp-tyo",
                "upstream": [)" +
            speedUpstream +
            R"(], "upstream_stats": {"edge-primary": {"p50": 38.5, "samples": [40, 37]}}})");

        // The public-IP record, the configuration and the rules.
        row<IpInfoResponseEntity>(ipRecord);
        row<PickUpPointConfigResponseDataProxiesSmux>(proxySmux);
        // Takes the text with the bare router-level; the row for ConnectConfigProxies below needs
        // the quoted one from documentProxy.
        row<PickUpPointConfigResponseDataProxies>(proxy);
        row<PickUpPointConfigResponseDataTun>(configTun);
        row<PickUpPointConfigResponseDataDns>(configDns);
        row<PickUpPointConfigResponseDataSpeedTestConfig>(speedTestConfig);
        row<PickUpPointConfigResponseData>(config);
        row<PickUpPointConfigResponseEntity>(envelope(config, true));
        row<GroupRuleResponseData>(ruleSet);
        row<GroupRuleResponseEntity>(envelope(ruleSet, false));

        // The core's two configuration documents.
        row<ConnectConfigProxiesSmux>(documentSmux);
        row<ConnectConfigProxies>(documentProxy);
        row<ConnectConfigDns>(documentDns);
        row<ConnectConfigTun>(documentTun);
        // The nested texts are spliced in at the places where the record writes them, between
        // scalar members. Moving one of them would make the row fail on order even if its content
        // were right.
        row<ConnectConfigEntity>(
            R"({"external-controller": "127.0.0.1:19090", "log-level": "info",
                "mixed-port": 17890, "socks-port": 17891, "client-version": "1.0.0",
                "mode": "rule", "proxies": [)" +
            documentProxy + R"(], "dns": )" + documentDns +
            R"(, "rules": ["GEOIP,JP,DIRECT", "MATCH,edge-primary"], "tun": )" + documentTun +
            R"(, "interface-name": "Ethernet"})");
        row<TomlConfigProfile>(tomlProfile);
        row<TomlConfigDns>(tomlDns);
        row<TomlConfigTun>(tomlTun);
        row<TomlConfigProxies>(tomlProxy);
        row<TomlConfigTracing>(tomlTracing);
        // Uses underscores in its member names and puts the nested objects after the scalar
        // members. proxies gets its brackets here because tomlProxy is a single object.
        row<TomlConfigEntity>(
            R"({"port": 6789, "socks_port": 17891, "allow_lan": false, "bind_address": "*",
                "log_level": "info", "ipv6": false, "inbound_send_buffer": 65536,
                "inbound_recv_buffer": 65536, "outbound_send_buffer": 65536,
                "outbound_recv_buffer": 65536, "tun_fd": 42, "client_version": "1.0.0",
                "interface_name": "wlan0", "rules": ["GEOIP,JP,DIRECT", "MATCH,edge-primary"],
                "profile": )" +
            tomlProfile + R"(, "dns": )" + tomlDns + R"(, "tun": )" + tomlTun +
            R"(, "proxies": [)" + tomlProxy + R"(], "tracing": )" + tomlTracing + "}");

        // The envelope, sign-in and the user record.
        row<BaseResponseEntity>(
            R"({"code": "ERR_LOGIN_FAILED", "msg": "The password is wrong", "success": false})");
        row<UserInfoResponseData>(user);
        row<UserInfoResponseEntity>(envelope(user, true));
        row<SignInRequestEntity>(
            R"({"deviceCode": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "deviceName": "LENOVO",
                "deviceOs": "Windows 11", "deviceType": "windows", "flag": "password",
                "password": "T0p5ecretBase64==", "username": "alice@nuvro.app",
                "verifyCode": "482913", "fcmToken": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73"})");
        row<SignInV2ResponseEntityData>(baseToken);
        // The same baseToken text is used bare in the row above and as data here, which tests the
        // inner record and its answer separately.
        row<SignInV2ResponseEntity>(envelope(baseToken, false));
        row<GetTokenRequestEntity>(
            R"({"deviceCode": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "deviceName": "LENOVO",
                "deviceOs": "Windows 11", "deviceType": "windows", "flag": "email",
                "token": "b7Kd2Qp9Xe", "fcmToken": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73"})");
        row<GetTokenResponseData>(sessionToken);
        row<GetTokenResponseEntity>(envelope(sessionToken, false));

        // The e-mail account screens, devices and sign-out.
        row<SendEmailCodeEntity>(R"({"email": "alice@nuvro.app"})");
        row<SignUpRequestEntity>(
            R"({"deviceCode": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "email": "alice@nuvro.app",
                "password": "T0p5ecretBase64==", "shareCode": "", "verifyCode": "482913"})");
        row<ForgetPasswordRequestEntity>(
            R"({"code": "482913", "email": "alice@nuvro.app", "password": "T0p5ecretBase64=="})");
        row<InitPasswordRequestEntity>(R"({"password": "T0p5ecretBase64=="})");
        row<ModifyPasswordRequestEntity>(
            R"({"newPwd": "TmV3UGFzc3dvcmQ=", "oldPwd": "T0p5ecretBase64=="})");
        row<DeviceListResponseData>(device);
        row<DeviceListResponseEntity>(envelope("[" + device + "]", false));
        // The ids are bare integers here, whereas the device record carries its deviceID as the
        // text "700123".
        row<RemoveDeviceRequestEntity>(
            R"({"flag": "xtoken", "token": "q3Jt7Zx0Lw", "deviceIds": [700123, 700124]})");
        row<LogoutRequestEntity>(
            R"({"deviceCode": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "deviceName": "LENOVO",
                "email": "alice@nuvro.app", "phoneNum": "",
                "userUuid": "6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01"})");

        // Problem reports, feedback and the update check.
        row<WorkTicketListResponseData>(ticket);
        row<WorkTicketListResponseEntity>(envelope("[" + ticket + "]", false));
        row<WorkTicketDetailsResponseData>(reply);
        // The replies come in an envelope with a requestId, while the ticket list two rows above
        // has none.
        row<WorkTicketDetailsResponseEntity>(envelope("[" + reply + "]", true));
        row<WorkTicketUnreadResponseData>(unread);
        row<WorkTicketUnreadResponseEntity>(envelope(unread, false));
        row<FeedbackRequestEntity>(
            R"({"problem": "The list of locations is empty.", "reportEmail": "alice@nuvro.app",
                "logTag": "logs_20261217103015.zip"})");
        row<CheckVersionResponseData>(version);
        // The data is a list even though it holds a single version.
        row<CheckVersionResponseEntity>(envelope("[" + version + "]", false));
    }

    void comesBackMemberForMember() {
        QFETCH(QByteArray, json);
        // QFETCH creates a local variable named after the column. It hides the roundTrip template
        // in this function, so the call below goes to the function stored in the row.
        QFETCH(RoundTrip, roundTrip);
        // The final false turns parse exceptions off, and malformed text gives a discarded value
        // instead. The nullptr before it means that no parser callback is used.
        const Json written = Json::parse(json.constBegin(), json.constEnd(), nullptr, false);
        // A discarded value is not an object, so a typing error in a golden text is reported here
        // as such and not as a fault of the record.
        QVERIFY2(written.is_object(), "the row's text is not a JSON object");
        // The written text is the expected side, and values is the stricter mode, in which
        // contents count as well as structure.
        const QString found = jsonDifference(written, roundTrip(written), JsonCompare::values);
        // An empty text means that no difference was found; otherwise the text gives the path and
        // becomes the failure message.
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The comparison itself: names, order, types and values each count; in a shape a null in
    // the answer stands for any type, and every list element is held against the first one.
    void differenceNamesWhatDiffers_data() {
        // The fourth column holds the exact message, or an empty text when the two sides should
        // count as equal.
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("actual");
        QTest::addColumn<JsonCompare>("compare");
        QTest::addColumn<QString>("found");
        const auto values = JsonCompare::values;
        const auto shape = JsonCompare::shape;
        QTest::newRow("same") << QByteArray(R"({"a": 1, "b": [true]})")
                              << QByteArray(R"({"a": 1, "b": [true]})") << values << QString();
        // This row also needs Json to keep members in the order they were written; a type that
        // sorted its keys would see no difference. Member 2 is out of place too, but the expected
        // message names just the first difference. Members are counted from 1.
        QTest::newRow("order") << QByteArray(R"({"a": 1, "b": 2})")
                               << QByteArray(R"({"b": 2, "a": 1})") << shape
                               << QString(R"($: member 1 is "b", expected "a")");
        // With the next row this fixes the direction: a member found on the expected side alone is
        // missing, one found on the actual side alone is extra. Swapping the arguments would swap
        // the two messages.
        QTest::newRow("missing") << QByteArray(R"({"a": 1, "b": 2})") << QByteArray(R"({"a": 1})")
                                 << shape << QString(R"($: member 2 is missing, expected "b")");
        QTest::newRow("extra") << QByteArray(R"({"a": 1})") << QByteArray(R"({"a": 1, "b": 2})")
                               << shape << QString(R"($: member 2 is "b", expected none)");
        // A different type counts in shape mode too. The path grows by one name per level, from $
        // for the root to $.a.b.
        QTest::newRow("integer as text")
            << QByteArray(R"({"a": {"b": 1}})") << QByteArray(R"({"a": {"b": "1"}})") << shape
            << QString(R"($.a.b: string "1", expected integer 1)");
        // Integer and floating point are separate types, so the message names both. List positions
        // in the path count from 0, unlike the member numbers.
        QTest::newRow("float as integer")
            << QByteArray(R"({"a": [1.5]})") << QByteArray(R"({"a": [1]})") << values
            << QString("$.a[0]: integer 1, expected floating point 1.5");
        QTest::newRow("value") << QByteArray(R"({"a": "x"})") << QByteArray(R"({"a": "y"})")
                               << values << QString(R"($.a: "y", expected "x")");
        // Passes although x and y differ, b is null and the actual list is longer than the
        // expected one: in this mode the single expected element serves as the pattern for both
        // actual elements.
        QTest::newRow("shape ignores values and nulls")
            << QByteArray(R"({"a": "x", "b": 1, "c": [{"d": true}]})")
            << QByteArray(R"({"a": "y", "b": null, "c": [{"d": false}, {"d": null}]})") << shape
            << QString();
        // The first actual element matches the pattern and the second doesn't, so the path ends in
        // [1]. Its member e is checked against d, the one member of the expected element.
        QTest::newRow("shape holds every element against the first")
            << QByteArray(R"({"c": [{"d": true}]})")
            << QByteArray(R"({"c": [{"d": true}, {"e": true}]})") << shape
            << QString(R"($.c[1]: member 1 is "e", expected "d")");
    }
    void differenceNamesWhatDiffers() {
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, actual);
        QFETCH(JsonCompare, compare);
        QFETCH(QString, found);
        // The parse calls throw on malformed text here, so the rows must hold valid JSON. The
        // whole message is compared, which means that a change of wording in jsonDifference has to
        // be repeated in the table.
        QCOMPARE(jsonDifference(Json::parse(expected.toStdString()),
                                Json::parse(actual.toStdString()), compare),
                 found);
    }
};

// The records and the comparison need no window system, so the main() without a GUI is enough. The
// moc include has to come after the class, since the generated code refers to its full definition.
QTEST_GUILESS_MAIN(TestRecordGolden)
#include "tst_record_golden.moc"
