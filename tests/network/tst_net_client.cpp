/*
 * Drives the application's HTTP client against a local server and checks what callers, session
 * state and the operation log get back. A test registers an answer for a path, sends a request
 * through NetClient, WorkTicketApi or DioManager, waits for the coroutine, then compares the
 * result with the requests the server recorded. One-time setup points the app at that server and
 * replaces the view hooks before the pipeline hooks are installed. Session state and hook counters
 * are global, so they are reset before each test, while the log keeps growing through the run.
 */
#include "account/user_utils.h"
#include "app/pipeline_hooks.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/messages.h"
#include "network/api/work_ticket_api.h"
#include "network/dio_manager.h"
#include "network/net_client.h"
#include "support/local_http_server.h"
#include "support/temp_install.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

using Answer = LocalHttpServer::Answer;
// The declarations make both types usable as QVariant values, which is how test data columns store
// them and QFETCH reads them back. They stand at global scope because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QString networkError() {
    return translate("networkError");
}

UserInfoResponseData userWithToken(const QString& token) {
    UserInfoResponseData user;
    user.token = token;
    user.email = "ann@example.com";
    return user;
}

// A port on which nothing listens.
quint16 closedPort() {
    // Port 0 lets the system pick a free port. The number is read before the probe is destroyed,
    // and its destructor then closes the socket, so a later connection to that port finds no
    // listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like a test with
// _data appended supplies its rows and runs first.
class TestNetClient : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    LocalHttpServer server_;
    QStringList toasts_;
    // Counts calls of the region hook. init() sets it back to zero, so a test reads the count of
    // its own row.
    int regionDialogs_ = 0;

    QString url(const QString& path) const { return server_.baseUrl() + path; }

    // The enciphered blocks of the operation log, deciphered.
    QStringList loggedBlocks() const {
        // The dot does not match a line break, so the enciphered text must stand on one line
        // between its markers. Records without the markers are passed over, which means the result
        // holds just the blocks and keeps the order of the log.
        static const QRegularExpression block("##Begin##(.*)##End##");
        QStringList blocks;
        for (const QString& record : install_.logRecords()) {
            const auto match = block.match(record);
            if (match.hasMatch()) {
                blocks << EncryptUtils::aesDecrypt(match.captured(1));
            }
        }
        return blocks;
    }

private slots:
    // Runs once, before the first test. The hooks capture this object, which outlives the tests,
    // and turn user interface calls into values that can be compared.
    void initTestCase() {
        AppConfig::instance().environment.apiHost = server_.baseUrl();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [this](const QString& text) { toasts_ << text; };
        ViewHooks::instance().showNotAvailableUseView = [this] { ++regionDialogs_; };
        // A failing request asks for this path as a side effect, so an answer has to be in place
        // before any test provokes a failure.
        server_.on("/getIpInfo", Answer::json(200, "{\"country_code\":\"JP\",\"source\":\"t\"}"));
        installPipelineHooks();
    }

    // Runs before each test function and again before each data row, so every case starts signed
    // in with tok-1 even if the one before signed out or renewed the token. The log is not emptied
    // here, which is why tests select their block by uri or with last().
    void init() {
        server_.requests.clear();
        toasts_.clear();
        regionDialogs_ = 0;
        GlobalState::instance().signState.set(SignState::signIn());
        UserUtils::userModule().set(userWithToken("tok-1"));
    }

    // A 2xx answer is a success whatever its envelope says; the caller reads the envelope.
    void successCarriesTheWholeBody() {
        // The envelope carries the same token code that signs the user out when it comes with
        // status 401 in errorAnswers. With status 200 the session has to stay and no public-IP
        // refresh may follow.
        const QByteArray envelope =
            "{\"code\":\"ERR_TOKEN_EXPIRED\",\"msg\":\"m\",\"success\":false}";
        server_.on("/envelope", Answer::json(200, envelope));
        const NetResponse response = QCoro::waitFor(NetClient::get(url("/envelope")));
        QVERIFY(response.isSuccess());
        // On success the message is present but empty, which differs from an optional without a
        // value.
        QCOMPARE(response.msg, std::optional<QString>(""));
        QCOMPARE(*response.data, Json::parse(envelope));
        QCOMPARE(GlobalState::instance().signState(), SignState::signIn());
        QVERIFY(server_.requestsTo("/getIpInfo").isEmpty());
    }

    // The values streamed into a row must follow the order of these columns. An empty code with
    // hasData false stands for an answer whose envelope could not be used.
    void errorAnswers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<bool>("signsOut");
        QTest::addColumn<int>("regionDialogs");
        const auto none = std::optional<QString>();
        QTest::newRow("401 with a token code")
            << Answer::json(
                   401, "{\"code\":\"ERR_TOKEN_EXPIRED\",\"msg\":\"expired\",\"success\":false}")
            << std::optional<QString>("ERR_TOKEN_EXPIRED") << "expired" << true << true << 0;
        QTest::newRow("password changed elsewhere")
            << Answer::json(403, "{\"code\":\"PWD_HAS_MODIFIED\",\"msg\":\"pwd\"}")
            << std::optional<QString>("PWD_HAS_MODIFIED") << "pwd" << true << true << 0;
        // The one row that expects a dialog: the user is signed out and the region hook is called
        // once as well.
        QTest::newRow("region refused")
            << Answer::json(403, "{\"code\":\"ERR_COUNTRY_BLACKLIST\",\"msg\":\"region\"}")
            << std::optional<QString>("ERR_COUNTRY_BLACKLIST") << "region" << true << true << 1;
        QTest::newRow("other code is the caller's")
            << Answer::json(400, "{\"code\":\"ERR_EMAIL_EXIST\",\"msg\":\"taken\"}")
            << std::optional<QString>("ERR_EMAIL_EXIST") << "taken" << true << false << 0;
        // A numeric code is turned into text, so 409 arrives as "409". It is not rejected as a
        // malformed envelope, and the parsed body is still handed over.
        QTest::newRow("code of the wrong type")
            << Answer::json(409, "{\"code\":409,\"msg\":\"conflict\"}")
            << std::optional<QString>("409") << "conflict" << true << false << 0;
        Answer html;
        html.status = 500;
        html.body = "<html>Internal error</html>";
        QTest::newRow("500 that is not JSON")
            << html << none << "the error answer is not a JSON object" << false << false << 0;
        // The code alone would sign the user out, but without msg the envelope counts as unusable.
        // The caller gets neither code nor data, and the session stays.
        QTest::newRow("envelope without msg")
            << Answer::json(502, "{\"code\":\"ERR_TOKEN_EXPIRED\"}") << none
            << "the error answer lacks \"code\" or \"msg\"" << false << false << 0;
        QTest::newRow("JSON that is not an object")
            << Answer::json(500, "[\"ERR_TOKEN_EXPIRED\"]") << none
            << "the error answer is not a JSON object" << false << false << 0;
        QTest::newRow("empty body")
            << Answer::json(503, "") << none << "the error answer is not a JSON object" << false
            << false << 0;
    }
    void errorAnswers() {
        QFETCH(Answer, answer);
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, msg);
        QFETCH(bool, hasData);
        QFETCH(bool, signsOut);
        QFETCH(int, regionDialogs);
        server_.on("/error", answer);

        const NetResponse response = QCoro::waitFor(NetClient::get(url("/error")));
        QVERIFY(!response.isSuccess());
        QCOMPARE(response.code, code);
        QCOMPARE(response.msg, std::optional<QString>(msg));
        QCOMPARE(response.data.has_value(), hasData);
        if (hasData) {
            // The whole parsed answer is expected, not just its code and msg.
            QCOMPARE(*response.data, Json::parse(answer.body.toStdString()));
        }
        QCOMPARE(GlobalState::instance().signState(),
                 signsOut ? SignState::signOut() : SignState::signIn());
        QCOMPARE(regionDialogs_, regionDialogs);
        // A failed request refreshes the public-IP record once, without a session token.
        const auto refreshes = server_.requestsTo("/getIpInfo");
        // Nothing is awaited between the failed call and this check, so the refresh must have
        // reached the server before the call returns to its caller.
        QCOMPARE(refreshes.size(), 1);
        QVERIFY(!refreshes[0].headers.contains("x-token"));
    }

    void transportFailures_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("msg");
        // The two texts use different brackets: ASCII ones around the translated time-out text,
        // and the full-width pair U+FF08 and U+FF09 around connectionError. The comparison is
        // exact, so the brackets must not be unified here alone.
        const QString timeOut = networkError() + "(" + translate("timeOut") + ")";
        const QString connectionError = networkError() + u'\uFF08' + "connectionError" + u'\uFF09';
        Answer silent;
        silent.mode = Answer::Mode::silent;
        // Status and envelope would make this a success. Cut short, the answer must count as a
        // connection error and hand over no data.
        Answer truncated = Answer::json(200, "{\"code\":\"success\",\"data\":{\"long\":true}}");
        truncated.mode = Answer::Mode::truncated;
        Answer hangUp;
        hangUp.mode = Answer::Mode::hangUp;
        QTest::newRow("refused") << QString("http://127.0.0.1:%1/x").arg(closedPort()) << Answer()
                                 << connectionError;
        QTest::newRow("silence") << url("/silent") << silent << timeOut;
        QTest::newRow("truncated answer") << url("/truncated") << truncated << connectionError;
        QTest::newRow("hang-up") << url("/hangUp") << hangUp << connectionError;
    }
    void transportFailures() {
        QFETCH(QString, target);
        QFETCH(Answer, answer);
        QFETCH(QString, msg);
        // For the refused row this registers /x on the local server although the request goes to
        // the closed port, so that entry plays no part.
        server_.on(QUrl(target).path(), answer);

        QElapsedTimer clock;
        clock.start();
        const NetResponse response =
            QCoro::waitFor(NetClient::post(target, {.data = QString("{}"), .timeout = 400}));
        QCOMPARE(response.msg, std::optional<QString>(msg));
        // Without a complete answer there is no envelope, so code and data both stay empty and the
        // session is left alone.
        QVERIFY(!response.code);
        QVERIFY(!response.data);
        QCOMPARE(GlobalState::instance().signState(), SignState::signIn());
        // The bound lies below the default time-out of 10000 ms. A silent server would break it if
        // the 400 ms given here were ignored.
        QVERIFY2(clock.elapsed() < 8000, "a failure must end within its time-out");
    }

    // A custom time-out belongs to its own request: the next one waits the default again.
    void timeoutDoesNotLeakIntoTheNextRequest() {
        Answer silent;
        silent.mode = Answer::Mode::silent;
        server_.on("/silent", silent);
        Answer slow = Answer::json(200, "{\"code\":\"success\"}");
        // 900 ms is longer than the 300 ms of the first request and far shorter than the default
        // 10000 ms. The second request can therefore succeed only if the first one's limit is
        // gone.
        slow.delayMs = 900;
        server_.on("/slow", slow);

        const NetResponse first = QCoro::waitFor(
            NetClient::post(url("/silent"), {.data = QString("{}"), .timeout = 300}));
        QCOMPARE(first.msg,
                 std::optional<QString>(networkError() + "(" + translate("timeOut") + ")"));
        const NetResponse second = QCoro::waitFor(NetClient::get(url("/slow")));
        QVERIFY(second.isSuccess());

        // transportFailures also requests /silent, with 400 ms, and its block is still in the log.
        // Taking the last match selects the request made here.
        const QStringList requests = loggedBlocks().filter("*** Request ***");
        QVERIFY(requests.filter("uri: " + url("/silent"))
                    .last()
                    .contains("connectTimeout: 300\nsendTimeout: 300\nreceiveTimeout: 300"));
        QVERIFY(requests.filter("uri: " + url("/slow"))
                    .last()
                    .contains("connectTimeout: 10000\nsendTimeout: 10000\nreceiveTimeout: 10000"));
    }

    // Two requests in flight keep the time-outs they were issued with.
    void concurrentRequestsKeepTheirTimeouts() {
        Answer slow = Answer::json(200, "{}");
        // The delay of 700 ms lies between the two limits, 250 ms and the default 10000 ms.
        // Whichever limit leaked into the other request, one of the two checks would fail.
        slow.delayMs = 700;
        server_.on("/slow", slow);
        // A QCoro task starts running when it is created, so both requests are under way before
        // the first wait. Awaiting the first call before making the second would no longer test
        // them together.
        auto shortOne = NetClient::post(url("/slow"), {.data = QString("{}"), .timeout = 250});
        auto longOne = NetClient::get(url("/slow"));
        QVERIFY(!QCoro::waitFor(shortOne).isSuccess());
        QVERIFY(QCoro::waitFor(longOne).isSuccess());
    }

    void newTokenReplacesTheSessionToken_data() {
        // Header names are case-insensitive in HTTP, so each spelling has to renew the token.
        QTest::addColumn<QByteArray>("headerName");
        QTest::newRow("as sent") << QByteArray("New-Token");
        QTest::newRow("lower case") << QByteArray("new-token");
        QTest::newRow("upper case") << QByteArray("NEW-TOKEN");
    }
    void newTokenReplacesTheSessionToken() {
        QFETCH(QByteArray, headerName);
        Answer renewed = Answer::json(200, "{\"code\":\"success\"}");
        renewed.headers << qMakePair(headerName, QByteArray("tok-2"));
        server_.on("/brimsel/api/workTicket/list/query", renewed);

        // The first call goes out with tok-1 and its answer stores tok-2. The second call shows
        // that the stored token is read anew for each request, since it must carry tok-2.
        QVERIFY(QCoro::waitFor(WorkTicketApi::instance().queryList()).ok());
        QCOMPARE(UserUtils::getToken(), QString("tok-2"));
        QVERIFY(QCoro::waitFor(WorkTicketApi::instance().queryList()).ok());
        const auto sent = server_.requestsTo("/brimsel/api/workTicket/list/query");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].headers.value("x-token"), QByteArray("tok-1"));
        QCOMPARE(sent[1].headers.value("x-token"), QByteArray("tok-2"));
    }

    // The token of an error answer is not taken: only a successful answer renews the session.
    void newTokenOfAnErrorAnswerIsIgnored() {
        Answer refused = Answer::json(400, "{\"code\":\"ERR\",\"msg\":\"no\"}");
        refused.headers << qMakePair(QByteArray("New-Token"), QByteArray("tok-x"));
        server_.on("/refused", refused);
        QCoro::waitFor(NetClient::get(url("/refused")));
        QCOMPARE(UserUtils::getToken(), QString("tok-1"));
    }

    void multipartCarriesFilesAndQuery() {
        const QString zip = install_.path() + "/logs_202435978.zip";
        const QString picture = install_.path() + "/shot.png";
        // The letter z after \x04 is not a hex digit and so ends the escape. Text starting with a
        // to f or a digit would be swallowed by it and change the bytes.
        for (const auto& [path, bytes] : {std::pair{zip, QByteArray("PK\x03\x04zipbytes")},
                                          std::pair{picture, QByteArray("\x89PNG")}}) {
            // The file is local to the loop body, so its destructor flushes and closes it before
            // the upload reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        server_.on("/brimsel/api/workTicket/create", Answer::json(200, "{\"code\":\"success\"}"));

        QVERIFY(QCoro::waitFor(
                    WorkTicketApi::instance().create("It drops", "ann@example.com", zip, {picture}))
                    .ok());
        const auto sent = server_.requestsTo("/brimsel/api/workTicket/create");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        // The text fields travel in the query string, while the form body carries the files.
        QCOMPARE(sent[0].query.queryItemValue("content"), QString("It drops"));
        QCOMPARE(sent[0].query.queryItemValue("email"), QString("ann@example.com"));
        QVERIFY(sent[0].headers.value("content-type").startsWith("multipart/form-data; boundary="));
        const QByteArray& body = sent[0].body;
        QVERIFY(body.contains("name=\"zeltoZip\"; filename=\"logs_202435978.zip\""));
        QVERIFY(body.contains("PK\x03\x04zipbytes"));
        // The picture has to follow the archive. If its part were missing, indexOf would give -1
        // and the check would fail as well.
        QVERIFY(body.indexOf("name=\"zeltoImage\"; filename=\"shot.png\"") >
                body.indexOf("zeltoZip"));
        // Uploads wait up to 600000 ms, ten minutes, instead of the default 10000 ms. A successful
        // call triggers no refresh, so the last request block is the upload's.
        QVERIFY(loggedBlocks().filter("*** Request ***").last().contains("connectTimeout: 600000"));
    }

    // An attachment that cannot be read fails before anything is sent, with a clear text.
    void unreadableAttachment() {
        const auto result = QCoro::waitFor(
            WorkTicketApi::instance().reply("text", 7, {install_.path() + "/missing.png"}));
        QVERIFY(!result);
        // Only the start is compared, because the rest of the message depends on the temporary
        // path.
        QVERIFY(result.failure().message.startsWith(networkError() + "\nCannot open "));
        QVERIFY(server_.requestsTo("/brimsel/api/workTicket/reply").isEmpty());
    }

    // Request and response are logged enciphered: nothing of them is readable in the file, and
    // the deciphered blocks hold every line.
    void logBlocksAreEnciphered() {
        Answer answer = Answer::json(200, "{\"secret\":\"body-123\"}");
        answer.headers << qMakePair(QByteArray("X-Trace"), QByteArray("t1"));
        server_.on("/logged", answer);
        QCoro::waitFor(NetClient::post(url("/logged"), {.data = QString("{\"note\":\"p-456\"}")}));

        // This is the raw log, before deciphering. The same two texts are found in the deciphered
        // blocks further down, so their absence here is not due to missing records.
        const QString file = install_.logRecords().join('\n');
        QVERIFY(!file.contains("body-123"));
        QVERIFY(!file.contains("p-456"));

        const QStringList blocks = loggedBlocks();
        const QString request =
            blocks.filter("uri: " + url("/logged")).filter("*** Request ***").last();
        const QStringList lines = request.split('\n');
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[1], "uri: " + url("/logged"));
        QCOMPARE(lines[2], QString("method: post"));
        QVERIFY(lines[3].startsWith("requestDate: 1"));
        // The closing brace belongs to the expected text, so accept-language is the only header
        // logged. A direct NetClient call without options adds no session token.
        QVERIFY(lines[7].startsWith("headers: {\"accept-language\":\"en_US\"}"));
        QCOMPARE(lines[8], QString("data: {\"note\":\"p-456\"}"));

        const QString response = blocks.filter("*** Response ***").last();
        QVERIFY(response.contains("statusCode: 200"));
        // The server sent X-Trace; header names are logged in lower case.
        QVERIFY(response.contains("\"x-trace\":\"t1\""));
        QVERIFY(response.endsWith("Response Text:{\"secret\":\"body-123\"}"));
    }

    // Tokens and passwords never reach the log: their values are masked in every block, in the
    // members' order, and the rest of each block stays as it was.
    void secretsAreMaskedInTheBlocks() {
        Answer answer = Answer::json(200, R"({"data":{"token":"tok-new","email":"a@b"}})");
        answer.headers << qMakePair(QByteArray("New-Token"), QByteArray("tok-hdr"));
        server_.on("/masked", answer);
        // A renewed token inside the body of a refused request has to be masked too, so the second
        // request covers the error path.
        Answer refused = Answer::json(400, R"({"code":"E","msg":"m","newToken":"tok-err"})");
        server_.on("/refusedMasked", refused);
        RequestOptions options;
        // The headers are optional and must be given a value before the arrow operator may be used
        // on them.
        options.headers = Headers();
        options.headers->set("x-token", "tok-1");
        const QString body =
            R"({"baseToken":"bt-9","password":"pw-7","account":{"oldPwd":"pw-6"},"email":"a@b"})";
        QCoro::waitFor(NetClient::post(url("/masked"), {.data = body, .options = options}));
        QCoro::waitFor(NetClient::post(url("/refusedMasked"), {.data = body, .options = options}));

        // This joins the blocks of the whole run so far, so a secret left readable by an earlier
        // test, such as tok-1 in a ticket request, fails here too.
        const QString all = loggedBlocks().join('\n');
        for (const char* secret :
             {"tok-1", "tok-new", "tok-hdr", "tok-err", "bt-9", "pw-7", "pw-6"}) {
            QVERIFY2(!all.contains(secret), secret);
        }
        QVERIFY(all.contains(R"("x-token":"***")"));
        QVERIFY(all.contains(
            R"(data: {"baseToken":"***","password":"***","account":{"oldPwd":"***"},"email":"a@b"})"));
        QVERIFY(all.contains(R"("new-token":"***")"));
        QVERIFY(all.contains(R"(Response Text:{"data":{"token":"***","email":"a@b"}})"));
        QVERIFY(all.contains(R"("newToken":"***")"));
        // The renewed token itself is taken, only its logged copy is masked.
        QCOMPARE(UserUtils::getToken(), QString("tok-hdr"));
    }

    // A hostile or broken answer ends in a defined failure or result, never in a crash and
    // never after a header turned a success into a failure.
    void hostileAnswers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("success");
        Answer latin1 = Answer::json(200, R"({"ok":1})");
        latin1.headers << qMakePair(QByteArray("X-Note"), QByteArray("caf\xe9 \xff"));
        QTest::newRow("header bytes that are not UTF-8") << latin1 << true;
        // Parsing this with one recursive call per level could exhaust the stack. The request
        // still succeeds, and the data must not be an array.
        QTest::newRow("JSON nested a hundred thousand deep")
            << Answer::json(200, QByteArray(100000, '[') + QByteArray(100000, ']')) << true;
        Answer huge;
        // The size is tied to the client's own constant, so the row stays just above the limit
        // when that constant changes.
        huge.body = QByteArray(HttpClient::maxAnswerBytes + 1024, 'x');
        QTest::newRow("an answer beyond the size limit") << huge << false;
    }
    void hostileAnswers() {
        QFETCH(Answer, answer);
        QFETCH(bool, success);
        server_.on("/hostile", answer);
        const NetResponse response = QCoro::waitFor(NetClient::get(url("/hostile")));
        QCOMPARE(response.isSuccess(), success);
        if (success) {
            // A document too deep to read safely stays a text.
            QVERIFY(response.data && !response.data->is_array());
        } else {
            QVERIFY(response.msg->startsWith(networkError()));
        }
    }

    // An answer that trickles in, never silent for long, still ends within the request's time.
    void aTricklingAnswerTimesOut() {
        LocalHttpServer::Answer trickle;
        trickle.mode = LocalHttpServer::Answer::Mode::trickle;
        trickle.body = QByteArray(200, 'x');
        server_.on("/trickle", trickle);
        const NetResponse response =
            QCoro::waitFor(NetClient::post(url("/trickle"), {.timeout = 300}));
        QVERIFY(!response.isSuccess());
        // The expected text is the time-out message, not the connection error a cut answer gives,
        // so the limit has to cover the request as a whole rather than the gap between two pieces.
        QCOMPARE(*response.msg, networkError() + '(' + translate("timeOut") + ')');
    }

    // The session token and the body go only to the host they were meant for: a redirect to
    // another host is not followed.
    void redirectsToAnotherHostAreNotFollowed() {
        LocalHttpServer elsewhere;
        // The other server would answer 200, so following the redirect would show up both as a
        // success and as a recorded request.
        elsewhere.on("/stolen", Answer::json(200, "{}"));
        Answer redirect;
        // Status 307 tells a client to repeat the same method and body at the new address, so
        // following it would pass on the password as well as the token.
        redirect.status = 307;
        redirect.headers << qMakePair(
            QByteArray("Location"),
            QString("http://localhost:%1/stolen").arg(elsewhere.port()).toUtf8());
        server_.on("/moved", redirect);
        RequestOptions options;
        options.headers = Headers();
        options.headers->set("x-token", "tok-1");
        const NetResponse response = QCoro::waitFor(NetClient::post(
            url("/moved"), {.data = QString(R"({"password":"pw"})"), .options = options}));
        QVERIFY(!response.isSuccess());
        QVERIFY(elsewhere.requests.isEmpty());
    }

    // A POST changes something on the service: when its connection is cut after the request
    // was read, it is not sent again behind the caller's back, and the failure is the
    // pipeline's own (message, logged error, public-IP refresh).
    void aPostWhoseConnectionIsCutReachesTheServiceOnce_data() {
        QTest::addColumn<bool>("multipart");
        QTest::newRow("JSON body") << false;
        QTest::newRow("form with a file") << true;
    }
    void aPostWhoseConnectionIsCutReachesTheServiceOnce() {
        QFETCH(bool, multipart);
        Answer cut;
        cut.mode = Answer::Mode::hangUp;
        server_.on("/exchange", cut);
        RequestBody body = QString(R"({"token":"bt"})");
        if (multipart) {
            const QString zip = install_.path() + "/logs.zip";
            QFile file(zip);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PK\x03\x04");
            // The file object is still in scope when the form is sent, so it must be closed here
            // for the buffered bytes to reach the disk.
            file.close();
            body = MultipartForm{{{"content", "text"}}, {{"zeltoZip", zip}}};
        }
        const NetResponse response =
            QCoro::waitFor(NetClient::post(url("/exchange"), {.data = body}));
        QVERIFY(!response.isSuccess());
        QVERIFY(response.msg->startsWith(networkError()));
        // Exactly one request is expected: zero would mean the body was never delivered, two that
        // it was sent again.
        QCOMPARE(server_.requestsTo("/exchange").size(), 1);
        // The error block is still the last one although the public-IP request has already
        // arrived, as the check after it shows.
        QVERIFY(loggedBlocks().last().startsWith("err: [connectionError] "));
        QVERIFY(!server_.requestsTo("/getIpInfo").isEmpty());
    }

    void failureBlockHasErrorAndLookup() {
        // Switching the refresh off leaves the failed request as the only traffic, and the check
        // on /getIpInfo proves that the option is honoured.
        QCoro::waitFor(NetClient::get(QString("http://127.0.0.1:%1/x").arg(closedPort()),
                                      {.needGetIpInfo = false}));
        const QString block = loggedBlocks().last();
        QVERIFY(block.startsWith("err: [connectionError] "));
        QVERIFY(block.endsWith("\nlookup:[127.0.0.1]"));
        QVERIFY(server_.requestsTo("/getIpInfo").isEmpty());
    }

    void downloadReportsProgress() {
        Answer file;
        file.body = QByteArray(300000, 'z');
        server_.on("/files/new_version.zip", file);
        // The test does not create the new_version directory itself.
        const QString target = install_.path() + "/new_version/new_version.zip";
        qint64 lastReceived = 0;
        qint64 lastTotal = 0;
        // The download yields an optional error, so an empty result means success. The last
        // argument limits the size: 0 lets all 300000 bytes through, while 1000 further down makes
        // the same file fail.
        const auto failure = QCoro::waitFor(DioManager::instance().download(
            url("/files/new_version.zip"), target,
            [&](qint64 received, qint64 total) {
                lastReceived = received;
                lastTotal = total;
            },
            0));
        QVERIFY(!failure);
        QCOMPARE(QFileInfo(target).size(), qint64(300000));
        // The callback has to report the complete size at the end, not merely some progress on the
        // way.
        QCOMPARE(lastReceived, qint64(300000));
        QCOMPARE(lastTotal, qint64(300000));

        // A failed download keeps the earlier file.
        const auto missing =
            QCoro::waitFor(DioManager::instance().download(url("/files/gone.zip"), target, {}, 0));
        QVERIFY(missing);
        QCOMPARE(missing->type, HttpErrorType::badResponse);
        QCOMPARE(QFileInfo(target).size(), qint64(300000));

        // A file larger than its record says is cut off, and the earlier file stays.
        const auto tooLarge = QCoro::waitFor(
            DioManager::instance().download(url("/files/new_version.zip"), target, {}, 1000));
        QVERIFY(tooLarge);
        QCOMPARE(tooLarge->toText(), QString("[unknown] the answer is too large"));
        QCOMPARE(QFileInfo(target).size(), qint64(300000));
    }
};

// The guiless main creates a QCoreApplication, which provides the event loop for network and
// coroutines without a display. The moc output is included below because the class is declared in
// a source file.
QTEST_GUILESS_MAIN(TestNetClient)
#include "tst_net_client.moc"
