// The reference service's answers as they travel, held against the texts that the client's record
// tests use (written by hand from the API's tables): every record the service sends has the
// members of its table, in that order, with the JSON types given there (a member the service has
// no value for is null); the envelope around it has the envelope's members. So the service cannot
// drift from the API unnoticed, whatever the client makes of its answers.
#include "base/encrypt_utils.h"
#include "model/record_golden_texts.h"
#include "support/json_difference.h"
#include "support/raw_http.h"
#include "support/reference_service.h"

#include <QTest>

using Json = ReferenceService::Json;
using namespace golden;

namespace {

// The envelope as the service writes it: "code", "msg", "requestId" where the answer has one,
// "success", "data".
QByteArray onTheWire(const std::string& data, bool withRequestId) {
    // Members are assigned in the order in which the text should carry them, with the optional
    // "requestId" between "msg" and "success".
    Json envelope = {{"code", "SUCCESS"}, {"msg", "success"}};
    if (withRequestId) {
        envelope["requestId"] = "8d2f0c1e";
    }
    envelope["success"] = true;
    // This parse throws on malformed text, unlike parse() below, so a golden text broken by an
    // edit stops the test that uses it instead of being compared.
    envelope["data"] = Json::parse(data);
    return QByteArray::fromStdString(envelope.dump());
}

// The last two arguments switch exceptions off: text that is not JSON comes back as a discarded
// value, which is neither an object nor an array.
Json parse(const QByteArray& text) {
    return Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

}  // namespace

// One service and one session serve the whole class. initTestCase() signs in and leaves the
// session token and the user's uuid in the members; the tests then ask through call(), which adds
// the token by itself. The requests are meant to leave that session valid, since nothing renews it
// between tests.
class TestServiceAnswerShapes : public QObject {
    Q_OBJECT

private:
    ReferenceService service_;
    // Empty until initTestCase() has exchanged the base token. call() sends no "x-token" header
    // while it is empty, which is how the two sign-in requests go out without one.
    QByteArray token_;
    // Taken from the user record; the key for the encrypted location answer is derived from it.
    QString uuid_;

    // The path is appended to the host as it stands, so it starts with a slash and brings its own
    // query string.
    RawAnswer call(const QByteArray& method, const QString& path, const QByteArray& body = {}) {
        RawRequest request;
        request.method = method;
        request.url = service_.apiHost() + path;
        request.body = body;
        if (!token_.isEmpty()) {
            request.headers = {{"x-token", token_}};
        }
        return sendRaw(request);
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        // The encrypted password is spliced into the request body below without JSON escaping, so
        // it must not contain quotes or backslashes.
        const QByteArray password = EncryptUtils::aesEncrypt("Passw0rd!").toUtf8();
        const Json signIn =
            call("POST", "/brimsel/api/base/V2Login",
                 R"({"username": "alice@nuvro.test", "password": ")" + password + R"("})")
                .json();
        // A missing member gives an empty string here.
        const std::string base = signIn["data"].value("baseToken", "");
        // Trades the base token for a session token. The "flag" names the kind of sign-in that the
        // base token came from, here the password one.
        const Json exchange = call("POST", "/brimsel/api/base/V2GetToken",
                                   QByteArray::fromStdString(Json{
                                       {"deviceCode", "shape-device"},
                                       {"deviceName", "LENOVO"},
                                       {"deviceOs", "Linux"},
                                       {"deviceType", "linux"},
                                       {"flag", "password"},
                                       {"token", base},
                                       {"fcmToken",
                                        "shape-device"}}.dump()))
                                  .json();
        token_ = QByteArray::fromStdString(exchange["data"].value("token", ""));
        QVERIFY(!token_.isEmpty());
        // This request already carries the token, so it has to follow the assignment of token_
        // above.
        uuid_ = QString::fromStdString(
            call("GET", "/brimsel/api/clientUser/getInfo").json()["data"].value("uuid", ""));
        QVERIFY(!uuid_.isEmpty());
    }

    // A row is a request and the full text expected for it. The second argument of onTheWire()
    // says whether this endpoint's answer has a "requestId", which differs from one endpoint to
    // the next, so a new row has to choose it deliberately.
    void answersInTheApiShapes_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");
        const QString api = QStringLiteral("/brimsel/api");
        // This record travels bare: it has no envelope, and its path lies outside the common API
        // prefix.
        QTest::newRow("public-IP record")
            << QByteArray("GET") << "/getIpInfo" << QByteArray::fromStdString(ipRecord);
        QTest::newRow("user record")
            << QByteArray("GET") << api + "/clientUser/getInfo" << onTheWire(user, true);
        // The golden text is a single record, so brackets are put round it to make the list that
        // the endpoint answers with.
        QTest::newRow("devices") << QByteArray("GET") << api + "/device/list"
                                 << onTheWire("[" + device + "]", false);
        QTest::newRow("favourites") << QByteArray("GET") << api + "/clientUser/collections"
                                    << onTheWire("[" + favorite + "]", true);
        // This row covers the envelope and the type of "ciphertext"; the locations inside are
        // decrypted and compared in tokensAndLocationsInTheApiShapes().
        QTest::newRow("location answer")
            << QByteArray("GET") << api + "/dropOffPoint/getV2?platform=pc"
            << onTheWire(R"({"ciphertext": "q83v"})", false);
        QTest::newRow("configuration")
            << QByteArray("GET") << api + "/pickUpPoint/config?country=JP"
            << onTheWire(config, true);
        QTest::newRow("rules") << QByteArray("GET") << api + "/groupRule/get?country=JP"
                               << onTheWire(ruleSet, false);
        QTest::newRow("versions") << QByteArray("GET") << api + "/client/version/query?type=linux"
                                  << onTheWire("[" + version + "]", false);
        QTest::newRow("reports") << QByteArray("GET") << api + "/workTicket/list/query"
                                 << onTheWire("[" + ticket + "]", false);
        QTest::newRow("replies") << QByteArray("GET") << api + "/workTicket/desc/query?orderId=5001"
                                 << onTheWire("[" + reply + "]", true);
        QTest::newRow("unread replies")
            << QByteArray("GET") << api + "/workTicket/unread/query" << onTheWire(unread, false);
        // Written out in full because onTheWire() can build nothing but successful answers. An
        // error has neither "requestId" nor "data".
        QTest::newRow("an error")
            << QByteArray("GET") << api + "/workTicket/desc/query?orderId=1"
            << QByteArray(R"({"code": "ERR_WORK_TICKET_NOT_EXIST", "msg": "", "success": false})");
    }
    void answersInTheApiShapes() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        const RawAnswer answer = call(method, path);
        const Json body = answer.json();
        // Checked first so that an answer which is no JSON object is reported with its raw body,
        // which says more than a difference in shape.
        QVERIFY2(body.is_object(), answer.body.constData());
        // An empty result means that the shapes agree; otherwise the text describes the difference
        // and becomes the failure message.
        const QString found = jsonDifference(parse(expected), body, JsonCompare::shape);
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The sign-in answers, and the locations inside the encrypted answer.
    void tokensAndLocationsInTheApiShapes() {
        const QByteArray password = EncryptUtils::aesEncrypt("Passw0rd!").toUtf8();
        // A base token can be exchanged once, and initTestCase() has spent its own, so a new
        // sign-in is needed here.
        const RawAnswer signIn =
            call("POST", "/brimsel/api/base/V2Login",
                 R"({"username": "alice@nuvro.test", "password": ")" + password + R"("})");
        QCOMPARE(
            jsonDifference(parse(onTheWire(baseToken, false)), signIn.json(), JsonCompare::shape),
            QString());
        // The new session belongs to another device and is not stored in token_, so the location
        // request below still runs in the session from initTestCase().
        const RawAnswer exchange =
            call("POST", "/brimsel/api/base/V2GetToken",
                 QByteArray::fromStdString(Json{{"deviceCode", "other-device"},
                                                {"flag", "password"},
                                                {"token", signIn.json()["data"]["baseToken"]}}
                                               .dump()));
        QCOMPARE(jsonDifference(parse(onTheWire(sessionToken, false)), exchange.json(),
                                JsonCompare::shape),
                 QString());

        const Json answer = call("GET", "/brimsel/api/dropOffPoint/getV2?platform=pc").json();
        // The key comes from the uuid of the signed-in user, so uuid_ and token_ must belong to
        // the same account or the text cannot be decrypted.
        const QString plain = EncryptUtils::aesDecryptWithKeyOffset(
            EncryptUtils::getAESSecret(uuid_).value_or(QString()),
            QString::fromStdString(answer["data"].value("ciphertext", "")));
        const Json locations = parse(plain.toUtf8());
        // Makes sure that there is at least one real location to hold against the golden record.
        QVERIFY(!locations.value("array", Json::array()).empty());
        const std::string list = "[" + location + "]";
        // The three lists share one record shape, so the same golden location is expected in each
        // of them.
        QCOMPARE(jsonDifference(parse(QByteArray::fromStdString(R"({"beginArray": )" + list +
                                                                R"(, "array": )" + list +
                                                                R"(, "endArray": )" + list + "}")),
                                locations, JsonCompare::shape),
                 QString());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestServiceAnswerShapes)
#include "tst_service_answer_shapes.moc"
