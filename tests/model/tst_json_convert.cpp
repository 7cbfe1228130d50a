/*
 * Checks how loosely typed JSON turns into C++ values, from single numbers, booleans and texts up
 * to lists and whole records. The scalar rules come first as tables, where Qt calls the _data slot
 * and then runs the slot of the same name once per row. The later slots rely on those rules when
 * they decode records through fromJson and look at defaults, unset fields and the text written
 * back. An empty optional stands for "absent" throughout, which is different from false, zero or
 * an empty list. Where a debug line is expected, ignoreMessage has to come before the call that
 * prints it, and the test fails if the line never appears.
 */
#include "model/account_records.h"
#include "model/connect_config_records.h"
#include "model/json_convert.h"
#include "model/location_records.h"
#include "model/server_config_records.h"
#include "model/support_records.h"
#include "model/work_ticket_records.h"

#include <QRegularExpression>
#include <QTest>

// Test columns are stored through Qt's meta-type system, so the column types that Qt doesn't know
// are declared here. The macro specialises a Qt template and therefore has to stay at global
// scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Throws on malformed text, so a typing error in a row stops the test instead of passing as a null
// value.
Json parse(const char* text) {
    return Json::parse(text);
}

// A record that nobody registered.
struct UnregisteredRecord : Record<UnregisteredRecord> {
    // The expected debug line in recordsByTypeName contains this name twice, so the two have to
    // change together.
    static constexpr std::string_view typeName = "UnregisteredRecord";
    std::optional<QString> name;
    // The mapping is complete and fits the JSON used in the test, which leaves the missing
    // registration as the reason for the refusal.
    static constexpr auto fields() {
        return std::make_tuple(field("name", &UnregisteredRecord::name));
    }
};

}  // namespace

// The slots share no members, so each can run alone or in another order.
class TestJsonConvert : public QObject {
    Q_OBJECT

private slots:
    // The column names and types must match the QFETCH lines in toInt exactly, because Qt looks
    // them up at run time and not during compilation.
    void toInt_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("integer") << parse("42") << std::optional<qint64>(42);
        QTest::newRow("string of digits") << parse("\"42\"") << std::optional<qint64>(42);
        QTest::newRow("negative string") << parse("\"-7\"") << std::optional<qint64>(-7);
        // The fraction is cut off and not rounded: 42.9 gives 42, not 43. The next row shows that
        // -42.9 goes to -42, where rounding down would give -43.
        QTest::newRow("float truncates") << parse("42.9") << std::optional<qint64>(42);
        QTest::newRow("negative float truncates toward zero")
            << parse("-42.9") << std::optional<qint64>(-42);
        // Text in exponent form counts as a number too: 3.99 times 100 is 399.
        QTest::newRow("float string") << parse("\"3.99e2\"") << std::optional<qint64>(399);
        // An optional without a value means that no integer could be read; a 0 here would be
        // indistinguishable from a real zero.
        QTest::newRow("words") << parse("\"abc\"") << std::optional<qint64>();
        QTest::newRow("boolean") << parse("true") << std::optional<qint64>();
        QTest::newRow("null") << parse("null") << std::optional<qint64>();
        // 1e400 is beyond the largest double, about 1.8e308, so no integer can come of it. It is
        // passed as text because the JSON parser itself rejects a bare number of that size.
        QTest::newRow("infinite") << parse("\"1e400\"") << std::optional<qint64>();
        // The value is far above 2147483647, so this row fails if any step goes through a 32-bit
        // integer.
        QTest::newRow("64-bit milliseconds")
            << parse("1693972800000") << std::optional<qint64>(1693972800000);
    }
    void toInt() {
        QFETCH(Json, value);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(JsonConvert::convert<qint64>(value), expected);
    }

    // True comes from the integer 1, the texts "1" and "true", and a JSON true. The other non-null
    // rows expect false, not absence, so an unknown word can't be told from a real false
    // afterwards.
    void toBool_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("number 1") << parse("1") << std::optional<bool>(true);
        QTest::newRow("number 0") << parse("0") << std::optional<bool>(false);
        QTest::newRow("text 1") << parse("\"1\"") << std::optional<bool>(true);
        QTest::newRow("text 0") << parse("\"0\"") << std::optional<bool>(false);
        QTest::newRow("text true") << parse("\"true\"") << std::optional<bool>(true);
        QTest::newRow("text yes") << parse("\"yes\"") << std::optional<bool>(false);
        // The comparison with "true" is case-sensitive.
        QTest::newRow("text TRUE") << parse("\"TRUE\"") << std::optional<bool>(false);
        QTest::newRow("number 2") << parse("2") << std::optional<bool>(false);
        // A floating-point 1.0 is not taken for the integer 1, although the two are equal as
        // numbers.
        QTest::newRow("float 1.0") << parse("1.0") << std::optional<bool>(false);
        QTest::newRow("boolean") << parse("true") << std::optional<bool>(true);
        // Null is the one row here without a result, which lets a record keep "not sent" apart
        // from false.
        QTest::newRow("null") << parse("null") << std::optional<bool>();
    }
    void toBool() {
        QFETCH(Json, value);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(JsonConvert::convert<bool>(value), expected);
    }

    // Non-text values take their JSON spelling, so a number sent where text is expected survives
    // as text.
    void toText_data() {
        QTest::addColumn<Json>("value");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("text") << parse("\"x\"") << std::optional<QString>("x");
        QTest::newRow("integer") << parse("42") << std::optional<QString>("42");
        QTest::newRow("float") << parse("1.5") << std::optional<QString>("1.5");
        QTest::newRow("boolean") << parse("false") << std::optional<QString>("false");
        // An object becomes its compact JSON, without spaces or line breaks.
        QTest::newRow("object") << parse("{\"a\":1}") << std::optional<QString>("{\"a\":1}");
        // Null stays absent and does not become the four-letter text "null".
        QTest::newRow("null") << parse("null") << std::optional<QString>();
    }
    void toText() {
        QFETCH(Json, value);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(JsonConvert::convert<QString>(value), expected);
    }

    void toDoubleAndDate() {
        QCOMPARE(JsonConvert::convert<double>(parse("3")), std::optional<double>(3.0));
        QCOMPARE(JsonConvert::convert<double>(parse("\"1.25\"")), std::optional<double>(1.25));
        // The pattern is anchored at the start alone, so the rest of the message may change
        // without breaking the test.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^asT<double> invalid double"));
        QCOMPARE(JsonConvert::convert<double>(parse("\"fast\"")), std::optional<double>());

        const auto date = JsonConvert::convert<QDateTime>(parse("\"2024-03-05T09:07:08Z\""));
        QVERIFY(date.has_value());
        // Converting to UTC before reading the clock keeps the result independent of the time zone
        // of the machine that runs the test.
        QCOMPARE(date->toUTC().time(), QTime(9, 7, 8));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^asT<DateTime> invalid date"));
        QVERIFY(!JsonConvert::convert<QDateTime>(parse("\"yesterday\"")).has_value());
    }

    // Records are found by type name; a value that is not a map, or a type nobody registered,
    // is absent and leaves the debug line.
    void recordsByTypeName() {
        const auto& convert = JsonConvert::instance();
        // The names are listed by hand, so a record that is renamed or loses its registration
        // fails here. A new record is covered once its name is added to this list.
        for (const char* name : {"BaseResponseEntity",
                                 "SignUpRequestEntity",
                                 "SendEmailCodeEntity",
                                 "SignInRequestEntity",
                                 "GetTokenRequestEntity",
                                 "LogoutRequestEntity",
                                 "ModifyPasswordRequestEntity",
                                 "InitPasswordRequestEntity",
                                 "AddFavoriteRequestEntity",
                                 "RemoveDeviceRequestEntity",
                                 "ForgetPasswordRequestEntity",
                                 "FeedbackRequestEntity",
                                 "DeviceListResponseEntity",
                                 "DeviceListResponseData",
                                 "UserInfoResponseEntity",
                                 "UserInfoResponseData",
                                 "GetTokenResponseEntity",
                                 "GetTokenResponseData",
                                 "SignInV2ResponseEntity",
                                 "SignInV2ResponseEntityData",
                                 "EncryptionResponseEntity",
                                 "EncryptionResponseData",
                                 "IpInfoResponseEntity",
                                 "LogEntity",
                                 "CheckVersionResponseEntity",
                                 "CheckVersionResponseData",
                                 "DropOffPointsResponseEntity",
                                 "DropOffPointsResponseArray",
                                 "DropOffPointsResponseArrayIpInfo",
                                 "DropOffPointSpeedRequestEntity",
                                 "DropOffPointSpeedResponseEntity",
                                 "DropOffPointSpeedResponseUpstream",
                                 "FavoriteLocationsResponseEntity",
                                 "FavoriteLocationsResponseData",
                                 "PickUpPointConfigResponseEntity",
                                 "PickUpPointConfigResponseData",
                                 "PickUpPointConfigResponseDataProxies",
                                 "PickUpPointConfigResponseDataProxiesSmux",
                                 "PickUpPointConfigResponseDataTun",
                                 "PickUpPointConfigResponseDataDns",
                                 "PickUpPointConfigResponseDataSpeedTestConfig",
                                 "PickUpPointListResponseEntity",
                                 "PickUpPointListResponseData",
                                 "PickUpPointListResponseDataIpInfo",
                                 "GroupRuleResponseEntity",
                                 "GroupRuleResponseData",
                                 "ConnectConfigEntity",
                                 "ConnectConfigProxies",
                                 "ConnectConfigProxiesSmux",
                                 "ConnectConfigDns",
                                 "ConnectConfigTun",
                                 "TomlConfigEntity",
                                 "TomlConfigProfile",
                                 "TomlConfigDns",
                                 "TomlConfigTun",
                                 "TomlConfigProxies",
                                 "TomlConfigTracing",
                                 "WorkTicketDetailsResponseEntity",
                                 "WorkTicketDetailsResponseData",
                                 "WorkTicketListResponseEntity",
                                 "WorkTicketListResponseData",
                                 "WorkTicketUnreadResponseEntity",
                                 "WorkTicketUnreadResponseData"}) {
            // The name doubles as the failure message; without it the report would not say which
            // turn of the loop failed.
            QVERIFY2(convert.isRegistered(name), name);
        }

        // A plain string has to match the whole message, unlike the regular expressions used
        // elsewhere in this class.
        QTest::ignoreMessage(QtDebugMsg,
                             "asT<UnregisteredRecord> UnregisteredRecord unimplemented");
        QVERIFY(!JsonConvert::convert<UnregisteredRecord>(parse("{\"name\":\"x\"}")));

        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^asT<FeedbackRequestEntity> value is not a map"));
        // The record is registered, so the lookup succeeds and the refusal comes from the value
        // being a list.
        QVERIFY(!JsonConvert::convert<FeedbackRequestEntity>(parse("[1,2]")));
    }

    // Separates three outcomes: null gives no list, a value of another kind gives a list that is
    // present but empty, and a real list is converted element by element.
    void listNotNull() {
        using Devices = std::optional<std::vector<DeviceListResponseData>>;
        QCOMPARE(JsonConvert::convertListNotNull<DeviceListResponseData>(parse("null")), Devices());

        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression("^asT<DeviceListResponseData> value is not a list"));
        // An object is not treated as a list of one element, even though its member would suit the
        // record.
        QCOMPARE(JsonConvert::convertListNotNull<DeviceListResponseData>(parse("{\"code\":\"a\"}")),
                 Devices(std::vector<DeviceListResponseData>()));

        // One element that does not convert empties the whole list.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^asT<DeviceListResponseData> "));
        // The {} converts on its own, as requiredFieldsStayUnset shows. The null next to it is
        // what fails, and the result has no elements rather than one.
        QCOMPARE(JsonConvert::convertListNotNull<DeviceListResponseData>(parse("[{}, null]")),
                 Devices(std::vector<DeviceListResponseData>()));

        // Elements follow the same rules as single values, so 2 and true become "2" and "true"
        // instead of spoiling the list.
        const auto texts = JsonConvert::convertListNotNull<QString>(parse("[\"a\", 2, true]"));
        QCOMPARE(texts, std::optional(std::vector<QString>{"a", "2", "true"}));
    }

    // Decoding an empty object succeeds. A required field without a value remembers that it is
    // unset and throws when it is read, so the error appears at the first get() and not in
    // fromJson. isCurrent is a plain member and simply keeps its default.
    void requiredFieldsStayUnset() {
        const auto device = DeviceListResponseData::fromJson(parse("{}"));
        QCOMPARE(device.isCurrent, false);
        QVERIFY(!device.code.isSet());
        QVERIFY_THROWS_EXCEPTION(UnsetFieldError, device.loginDate.get());

        // Required fields go through the same conversions: the number 12 is read as "12", the text
        // "1" as true and the text "7" as 7.
        const auto full = DeviceListResponseData::fromJson(
            parse("{\"code\":\"c1\",\"deviceID\":12,\"isOnline\":\"1\",\"licenseId\":\"7\","
                  "\"name\":\"pc\",\"os\":\"linux\",\"type\":\"desktop\",\"updatedAt\":1,"
                  "\"userUuid\":\"u\",\"loginDate\":1700000000000}"));
        QCOMPARE(full.deviceID.get(), QString("12"));
        QCOMPARE(full.isOnline.get(), true);
        QCOMPARE(full.licenseId.get(), 7);
        QCOMPARE(full.loginDate.get(), 1700000000000);
    }

    // A member of the wrong type is converted or dropped; the rest of the record survives.
    void wrongMemberTypes() {
        // Announces the line caused by smux, which is given as a list where a map is needed.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^asT<PickUpPointConfigResponseDataProxiesSmux> "));
        const auto proxy = PickUpPointConfigResponseDataProxies::fromJson(
            parse("{\"name\":\"p\",\"udp\":\"yes\",\"router-level\":\"3\",\"alpn\":\"h2\","
                  "\"smux\":[1],\"port\":443,\"is-default\":1}"));
        QCOMPARE(proxy.name, std::optional<QString>("p"));
        // The value is present and false, as in the "text yes" row of toBool_data; it is not
        // dropped.
        QCOMPARE(proxy.udp, std::optional<bool>(false));
        QCOMPARE(proxy.routerLevel, std::optional<qint64>(3));
        // A single text is not wrapped into a list of one, so alpn is absent.
        QVERIFY(!proxy.alpn);
        QVERIFY(!proxy.smux);
        QCOMPARE(proxy.port, std::optional<QString>("443"));
        QCOMPARE(proxy.isDefault, std::optional<bool>(true));

        // The core's proxy record keeps the service's integers as decimal text.
        const auto core = ConnectConfigProxies::fromJson(parse(
            "{\"router-level\":3,\"smux\":{\"enable\":true,\"concurrency\":8,\"idle-timeout\":60},"
            "\"pingPort\":\"9\",\"alpn\":[\"h2\",7]}"));
        QCOMPARE(core.routerLevel, std::optional<QString>("3"));
        QCOMPARE(core.smux->concurrency, std::optional<QString>("8"));
        QCOMPARE(core.smux->idleTimeout, std::optional<QString>("60"));
        QCOMPARE(core.alpn, std::optional(std::vector<QString>{"h2", "7"}));
        // A member that the record has no field for is lost in decoding, so it can't come back
        // when the record is encoded.
        QVERIFY(!core.toJson().contains("pingPort"));

        // The fields of this record are plain values, so there is no absent state: a list of the
        // wrong type becomes empty, a null timestamp becomes 0, and the missing feedbackContent
        // becomes an empty text.
        const auto ticket = WorkTicketListResponseData::fromJson(
            parse("{\"orderId\":\"15\",\"images\":\"none\",\"createTimestamp\":null}"));
        QCOMPARE(ticket.orderId, 15);
        QCOMPARE(ticket.images, std::vector<QString>());
        QCOMPARE(ticket.createTimestamp, 0);
        QCOMPARE(ticket.feedbackContent, QString(""));
    }

    void textFormKeepsOrderAndWritesNull() {
        DropOffPointsResponseArray location;
        // Set on purpose, so that the checks below can show that the flag is neither written nor
        // compared.
        location.isSmartEntry = true;
        location.ZNodeCode = "jp1";
        location.country = "Japan";
        // One default-built element, which has to appear as an object full of nulls and not as an
        // empty list.
        location.ipInfo = std::vector<DropOffPointsResponseArrayIpInfo>(1);
        // Unset members are written as null and not left out, so the text has the same members
        // whatever is filled in.
        QCOMPARE(location.toString(),
                 QString("{\"continent\":null,\"city\":null,\"cityCode\":null,\"countryCode\":null,"
                         "\"country\":\"Japan\",\"ZNodeCode\":\"jp1\",\"status\":null,"
                         "\"iconUrl\":null,\"plat\":null,\"pickUpPoint\":null,"
                         "\"routerName\":null,\"ipInfo\":[{\"ip\":null,\"isp\":null,\"port\":null,"
                         "\"pingPort\":null}],\"isFavorite\":null}"));

        const auto back = DropOffPointsResponseArray::fromJson(location.toJson());
        QVERIFY(!back.isSmartEntry);
        QVERIFY(back == location);  // the smart marker is not part of the value

        IpInfoResponseEntity ip;
        ip.countryCode = "JP";
        // The C++ member is xSource but the JSON name is "source". Being unset, it is written as
        // null, and reading that null leaves it unset again.
        QVERIFY(ip.toString().endsWith(",\"source\":null}"));
        QVERIFY(!IpInfoResponseEntity::fromJson(ip.toJson()).xSource.isSet());
    }

    void locationIdentity() {
        // The two locations differ in status alone, which separates isSame from the full
        // comparison by ==.
        auto a = DropOffPointsResponseArray::fromJson(
            parse("{\"ZNodeCode\":\"n\",\"country\":\"US\",\"city\":\"LA\",\"status\":\"1\"}"));
        auto b = DropOffPointsResponseArray::fromJson(
            parse("{\"ZNodeCode\":\"n\",\"country\":\"US\",\"city\":\"LA\",\"status\":\"2\"}"));
        QVERIFY(a.isSame(b));
        QVERIFY(!(a == b));
        QVERIFY(!a.isSame(std::nullopt));
        // Removing the city breaks the identity, although node code and country still agree.
        b.city.reset();
        QVERIFY(!a.isSame(b));
        // The key joins node code, country and city with underscores and writes a missing part as
        // "null", so n, US and no city give n_US_null.
        QCOMPARE(b.identityKey(), QString("n_US_null"));
    }
};

// Generates a main() without a GUI application, so no display is needed. The include below brings
// in the code that moc makes for a Q_OBJECT class defined in a source file; without it the test
// does not link.
QTEST_GUILESS_MAIN(TestJsonConvert)
#include "tst_json_convert.moc"
