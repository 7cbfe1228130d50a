// The reference service as a program: its start-up line, the control API, fault rules, bad
// input and TLS. The endpoint groups are exercised through the client's API groups elsewhere.
#include "base/encrypt_utils.h"
#include "support/raw_http.h"
#include "support/reference_service.h"

#include <QHttpMultiPart>
#include <QTemporaryDir>
#include <QTest>

using Json = ReferenceService::Json;

namespace {

// Fills the request for sendRaw by position, so the order here has to match its members; the bare
// {} before caPath leaves one of them at its default. A call that passes no content type goes out
// as JSON, which is why the upload tests name another type or hand over {}.
RawAnswer send(const QByteArray& method, const QString& url, const QByteArray& body = {},
               const QByteArray& contentType = "application/json", const QString& caPath = {},
               QHttpMultiPart* multipart = nullptr) {
    return sendRaw({method, url, body, contentType, {}, caPath, multipart});
}

}  // namespace

// Each test starts a service of its own, so accounts, rules and journal entries left by one test
// cannot reach the next. The order of the tests therefore does not matter.
class TestReferenceService : public QObject {
    Q_OBJECT

private slots:
    void printsItsAddressesAndEndsCleanly() {
        ReferenceService service;
        QVERIFY(service.start());
        const Json& addresses = service.addresses();
        // value() with a null default turns an absent key into a failed is_string() check that
        // names the key. operator[] on a const Json needs the key to exist, so it would not report
        // a missing one.
        for (const char* key :
             {"apiHost", "wsUrl", "signInPageUrl", "downloadHost", "controlUrl", "controlToken"}) {
            QVERIFY2(addresses.value(key, Json()).is_string(), key);
        }
        QVERIFY(service.apiHost().startsWith("http://127.0.0.1:"));
        QVERIFY(service.wsUrl().endsWith("/websocket/ws"));
        QVERIFY(service.signInPageUrl().endsWith("/signin"));
        QVERIFY(addresses["apiPort"].get<int>() > 0);
        // The key has to be there even without --tls, with null as its value.
        QVERIFY(addresses["caCertificate"].is_null());
        QCOMPARE(service.stop(), 0);
    }

    // What scripts/run relies on: the client's environment.json points at the run, the file's
    // other settings stay.
    void pointsTheClientsEnvironmentAtTheRun_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList();
        QTest::newRow("tls") << QStringList{"--tls"};
    }
    void pointsTheClientsEnvironmentAtTheRun() {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString path = dir.filePath("environment.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"apiHost\": \"https://elsewhere.example\", \"wsAckCode\": 4100}");
        file.close();
        // The service's arguments are added to the fetched copy, so the "tls" row starts with
        // --tls, --write-environment and the path, and the "plain" row with the last two.
        ReferenceService service(arguments << "--write-environment" << path);
        QVERIFY(service.start());
        // Opened again only after start() has returned, because the addresses compared below are
        // known only once the service runs.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The last argument turns exceptions off: text that does not parse gives a discarded value
        // instead of throwing out of the test.
        const Json written = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        QCOMPARE(QString::fromStdString(written.value("apiHost", "")), service.apiHost());
        QCOMPARE(QString::fromStdString(written.value("wsUrl", "")), service.wsUrl());
        QCOMPARE(QString::fromStdString(written.value("signInPageUrl", "")),
                 service.signInPageUrl());
        // An absent member reads as an empty string, so a run without TLS passes if the service
        // also reports no certificate path.
        QCOMPARE(QString::fromStdString(written.value("extraCaCertificate", "")),
                 service.caCertificate());
        // 4100 comes from the file written above, not from the service. The default of 0 would
        // show that the member was lost in the rewrite.
        QCOMPARE(written.value("wsAckCode", 0), 4100);
    }

    void keepsAnEnvironmentItCannotRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("environment.json");
        // The object stops after a comma and is never closed, so no parser can take it as JSON.
        const QByteArray malformed = "{\"apiHost\": \"https://elsewhere.example\",";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(malformed);
        file.close();
        ReferenceService service({"--write-environment", path});
        // Start-up has to fail here: a service that went on with an empty object would overwrite
        // the user's file. The comparison below is byte for byte.
        QVERIFY(!service.start());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), malformed);
    }

    // A client built with other keys hands the run its environment.json; the service then takes
    // that client's passwords. A file the client itself would not take changes nothing.
    void takesTheSharedSettingsOfTheClientsEnvironment_data() {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<bool>("otherKeys");
        QTest::addColumn<int>("status");
        // Both values are 16 characters long, the size of an AES-128 key and of an AES block.
        const QByteArray other = R"({"aesKey": "0123456789abcdef", "aesIv": "fedcba9876543210"})";
        QTest::newRow("other keys, their password") << other << true << 200;
        QTest::newRow("other keys, the build's password") << other << false << 400;
        // The file counts as a whole or not at all. Its aesKey is well formed, but the number in
        // aesIv rules out both, so a password under the build's keys still gets 200.
        QTest::newRow("a member of the wrong type")
            << QByteArray(R"({"aesKey": "0123456789abcdef", "aesIv": 7})") << false << 200;
        QTest::newRow("not an object") << QByteArray("[]") << false << 200;
    }
    void takesTheSharedSettingsOfTheClientsEnvironment() {
        QFETCH(QByteArray, environment);
        QFETCH(bool, otherKeys);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath("environment.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(environment);
        file.close();
        ReferenceService service({"--environment", path});
        QVERIFY(service.start());
        // A default-constructed Environment holds the key and IV compiled into the client, which
        // the service uses too when it is given no usable file.
        const Environment build;
        const QByteArray key = otherKeys ? "0123456789abcdef" : build.aesKey.toUtf8();
        const QByteArray iv = otherKeys ? "fedcba9876543210" : build.aesIv.toUtf8();
        // The password is encrypted under the keys the row chooses. In the second row these are
        // the build's while the service has taken the file's, so it cannot read the password and
        // answers 400. Base64 has no quotes or backslashes, so the result can be pasted into the
        // JSON below without escaping.
        const QByteArray password = EncryptUtils::aesEncryptBytes("Passw0rd!", key, iv).toBase64();
        const RawAnswer answer =
            send("POST", service.apiHost() + "/brimsel/api/base/V2Login",
                 R"({"username": "alice@nuvro.test", "password": ")" + password + R"("})");
        QCOMPARE(answer.status, status);
    }

    void controlApiNeedsTheRunsToken() {
        ReferenceService service;
        QVERIFY(service.start());
        // send() adds no token, unlike the control calls that ReferenceService makes for the other
        // tests, so the address alone must not be enough.
        const RawAnswer answer = send("GET", service.apiHost() + "/__control/state");
        QCOMPARE(answer.status, 403);
        QCOMPARE(answer.json().value("code", ""), "ERR_CONTROL_TOKEN");
    }

    void badInputGetsTheEnvelope_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("malformed JSON") << QByteArray("POST") << "/brimsel/api/base/V2Login"
                                        << QByteArray("{\"username\":") << 400 << "ERR_PARAM";
        QTest::newRow("array instead of object")
            << QByteArray("POST") << "/brimsel/api/base/V2GetToken" << QByteArray("[1,2]") << 400
            << "ERR_PARAM";
        QTest::newRow("missing member")
            << QByteArray("POST") << "/brimsel/api/base/register/email/sendCode" << QByteArray("{}")
            << 400 << "ERR_PARAM";
        // The account exists and the JSON is well formed; the only thing amiss is that the
        // password is sent as plain text. The refusal is a 400 for the parameter, not a failed
        // sign-in.
        QTest::newRow("password not encrypted")
            << QByteArray("POST") << "/brimsel/api/base/V2Login"
            << QByteArray("{\"username\":\"alice@nuvro.test\",\"password\":\"Passw0rd!\"}") << 400
            << "ERR_PARAM";
        QTest::newRow("no token") << QByteArray("GET") << "/brimsel/api/device/list" << QByteArray()
                                  << 401 << "ERR_TOKEN_NOT_EXIST";
        QTest::newRow("unknown path") << QByteArray("GET") << "/brimsel/api/nothing" << QByteArray()
                                      << 404 << "ERR_NOT_FOUND";
        // The path is known but not for PUT, which sets this 405 apart from the 404 of the row
        // above.
        QTest::newRow("wrong method") << QByteArray("PUT") << "/brimsel/api/clientUser/collection"
                                      << QByteArray("{}") << 405 << "ERR_METHOD_NOT_ALLOWED";
        // All members are present and are strings, so the request passes the parameter checks and
        // fails on the token itself: 401 instead of 400.
        QTest::newRow("unknown base token")
            << QByteArray("POST") << "/brimsel/api/base/V2GetToken"
            << QByteArray("{\"token\":\"nope\",\"flag\":\"password\",\"deviceCode\":\"d\"}") << 401
            << "ERR_INVALID_TOKEN";
    }
    void badInputGetsTheEnvelope() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // A new process for each row, so the exit code checked at the end belongs to this one
        // input.
        ReferenceService service;
        QVERIFY(service.start());
        const RawAnswer answer = send(method, service.apiHost() + path, body);
        QCOMPARE(answer.status, status);
        const Json envelope = answer.json();
        QCOMPARE(QString::fromStdString(envelope.value("code", "")), code);
        // The defaults are the failing values: an answer without "success" reads as true and one
        // without "msg" as empty, so an incomplete envelope does not pass.
        QCOMPARE(envelope.value("success", true), false);
        QVERIFY(!envelope.value("msg", "").empty());
        QCOMPARE(service.stop(), 0);  // still serving and ends cleanly
    }

    void oversizedUploadIsRefusedWithTheEnvelope() {
        ReferenceService service;
        QVERIFY(service.start());
        // Lowering the limit to 1024 bytes lets a body of 4096 go over it without sending a really
        // large upload.
        QVERIFY(service.patchState({{"settings", {{"maxUploadBytes", 1024}}}}));
        const RawAnswer answer =
            send("POST", service.apiHost() + "/brimsel/api/report/diagLog/upload",
                 QByteArray(4096, 'x'), "application/octet-stream");
        // The request carries no token either, and the same path answers 401 to a small upload in
        // the journal test. The size is therefore judged before the token.
        QCOMPARE(answer.status, 413);
        QCOMPARE(answer.json().value("code", ""), "ERR_PAYLOAD_TOO_LARGE");
    }

    void journalRecordsRequestsAndMultipartParts() {
        ReferenceService service;
        QVERIFY(service.start());
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"file\"; filename=\"logs_2024.zip\"");
        // The space after \x04 also ends the hex escape; a letter from a to f directly behind it
        // would be read as part of the number.
        file.setBody("PK\x03\x04 archive bytes");
        form->append(file);
        // The content type is passed empty so that the JSON default does not describe a multipart
        // body. The form has no parent and must outlive the call, so it is deleted only
        // afterwards.
        const RawAnswer answer = send(
            "POST", service.apiHost() + "/brimsel/api/report/diagLog/upload?x=1", {}, {}, {}, form);
        delete form;
        QCOMPARE(answer.status, 401);
        // The path is looked up without its query; ?x=1 is recorded apart, under "query". A
        // refused request is recorded too, with its parts.
        const Json entries = service.requestsTo("/brimsel/api/report/diagLog/upload");
        QCOMPARE(entries.size(), std::size_t(1));
        const Json& entry = entries[0];
        QCOMPARE(entry["method"], "POST");
        QCOMPARE(entry["query"]["x"], "1");
        QCOMPARE(entry["status"], 401);
        QCOMPARE(entry["code"], "ERR_TOKEN_NOT_EXIST");
        const Json& part = entry["parts"][0];
        QCOMPARE(part["name"], "file");
        QCOMPARE(part["fileName"], "logs_2024.zip");
        // Four bytes of "PK\x03\x04" and fourteen of " archive bytes" make 18.
        QCOMPARE(part["size"], 18);
        QCOMPARE(QString::fromStdString(part["md5"].get<std::string>()),
                 QString::fromLatin1(
                     QCryptographicHash::hash("PK\x03\x04 archive bytes", QCryptographicHash::Md5)
                         .toHex()));
        service.clearJournal();
        QCOMPARE(service.journal().size(), std::size_t(0));
    }

    void faultRulesShapeTheAnswers() {
        ReferenceService service;
        QVERIFY(service.start());
        const QString url = service.apiHost() + "/getIpInfo";
        // With "times" at 1 the rule answers one request: the first gets 503 with the given code
        // and message, the second the ordinary 200.
        QVERIFY(service.addRule({{"path", "/getIpInfo"},
                                 {"status", 503},
                                 {"code", "ERR_BUSY"},
                                 {"msg", "Try later"},
                                 {"times", 1}}));
        RawAnswer answer = send("GET", url);
        QCOMPARE(answer.status, 503);
        QCOMPARE(answer.json()["msg"], "Try later");
        QCOMPARE(send("GET", url).status, 200);  // the rule was used up

        // A "body" goes out exactly as given instead of the envelope, as a gateway in front of the
        // service might answer.
        QVERIFY(service.addRule({{"path", "/getIpInfo"},
                                 {"body", "<html>bad gateway</html>"},
                                 {"status", 502},
                                 {"times", 1}}));
        answer = send("GET", url);
        QCOMPARE(answer.status, 502);
        QCOMPARE(answer.body, QByteArray("<html>bad gateway</html>"));

        // Qt resends a request once when a reused connection closes, so the rule stays.
        QVERIFY(service.addRule({{"path", "/getIpInfo"}, {"drop", true}}));
        answer = send("GET", url);
        // Status 0 means that no HTTP answer arrived at all; the reason is found in the error.
        QCOMPARE(answer.status, 0);
        QCOMPARE(answer.error, QNetworkReply::RemoteHostClosedError);
        // The drop rule has no "times", so it would go on closing the connections of the requests
        // below.
        service.clearRules();

        // This rule names no status or body, so the ordinary answer stays and only gains a header.
        QVERIFY(
            service.addRule({{"path", "/getIpInfo"}, {"newToken", "fresh-token"}, {"times", 1}}));
        answer = send("GET", url);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.headers.contains({"New-Token", "fresh-token"}));

        QVERIFY(service.addRule({{"path", "/getIpInfo"}, {"delayMs", 1500}, {"times", 1}}));
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(send("GET", url).status, 200);
        // The bound is 100 ms under the delay, so a timer that fires slightly early does not fail
        // the test.
        QVERIFY(timer.elapsed() >= 1400);

        // addRule() gives 0 for a rule the service refuses, which is what lets the QVERIFY calls
        // above take its result as a yes or no.
        QCOMPARE(service.addRule({{"path", "no-slash"}, {"status", 500}}), 0);
        QVERIFY(service.lastControlError().contains("path"));
    }

    void stateCanBeChangedAndReset() {
        ReferenceService service;
        QVERIFY(service.start());
        QVERIFY(service.patchState({{"ipInfo", {{"country_code", "DE"}}}}));
        QCOMPARE(send("GET", service.apiHost() + "/getIpInfo").json()["country_code"], "DE");
        const Json state = service.state();
        QCOMPARE(state["accounts"]["alice@nuvro.test"].contains("password"), false);
        QVERIFY(state["accounts"]["alice@nuvro.test"]["passwordHash"].is_string());
        // Resetting drops the patched value, so the country goes from DE back to JP.
        QVERIFY(service.reset());
        QCOMPARE(send("GET", service.apiHost() + "/getIpInfo").json()["country_code"], "JP");
    }

    void downloadHostServesPicturesAndArchives() {
        ReferenceService service;
        QVERIFY(service.start());
        for (const char* path :
             {"/faq/accelerate1.png", "/faq/chooseline3.png", "/flags/jp.png", "/flags/zz.png"}) {
            const RawAnswer answer = send("GET", service.downloadHost() + path);
            QCOMPARE(answer.status, 200);
            // A PNG file begins with the byte 0x89 followed by "PNG", so a page or an envelope
            // sent with status 200 does not pass as a picture.
            QVERIFY2(answer.body.startsWith("\x89PNG"), path);
        }
        // An unknown help picture is a 404, whereas the unusual flag zz.png above still gets an
        // image.
        QCOMPARE(send("GET", service.downloadHost() + "/faq/unknown9.png").status, 404);
    }

    void servesTlsWithItsOwnAuthority() {
        ReferenceService service({"--tls"});
        QVERIFY(service.start());
        QVERIFY(service.apiHost().startsWith("https://127.0.0.1:"));
        QVERIFY(service.wsUrl().startsWith("wss://"));
        QVERIFY(QFile::exists(service.caCertificate()));
        // The authority is handed over for this one request, so the handshake can succeed without
        // changing the system's certificates.
        QCOMPARE(
            send("GET", service.apiHost() + "/getIpInfo", {}, {}, service.caCertificate()).status,
            200);
        // Without the authority the certificate is not trusted.
        const RawAnswer untrusted = send("GET", service.apiHost() + "/getIpInfo");
        QCOMPARE(untrusted.error, QNetworkReply::SslHandshakeFailedError);
        QVERIFY(service.state().is_object());  // the control API speaks TLS too
        // The path is copied while the service runs, because the file is looked for again after
        // stop(), when it must be gone.
        const QString ca = service.caCertificate();
        QCOMPARE(service.stop(), 0);
        QVERIFY(!QFile::exists(ca));
    }
};

QTEST_GUILESS_MAIN(TestReferenceService)
#include "tst_reference_service.moc"
