/*
 * Runs the service as a child process, reads one line of JSON addresses from its standard output,
 * and then drives it over HTTP. start() has to succeed first: the control URL, the token and the
 * CA certificate all come from that line. The journal, rule, state, e-mail, sign-in and WebSocket
 * methods are thin wrappers that go through control(), which blocks in a local event loop and
 * records the last failure in lastError_. When a call fails they fall back to an empty or zero
 * value, so a caller that must tell "nothing" from "failed" has to look at lastControlError().
 */
#include "support/reference_service.h"

#include "base/encrypt_utils.h"
#include "support/build_tree.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>

#include <csignal>
#endif

ReferenceService::ReferenceService(QStringList arguments) : arguments_(std::move(arguments)) {
    // Only standard error is passed through to the test's own output; standard output stays
    // readable here, because start() takes the addresses from it.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited value. In a build with AddressSanitizer a leak report at exit would
    // otherwise change the exit code that stop() returns.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(environment);
#ifdef Q_OS_LINUX
    // A test that crashes must not leave its service running.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

// Covers tests that never called stop(), or whose stop() timed out: a polite request first, then a
// kill, each given up to 5 seconds.
ReferenceService::~ReferenceService() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

// Gives false in three cases: the process does not launch within 10 seconds, it ends or runs out
// of time before a full line arrives, or the line is not a JSON object. `timeoutMs` counts from
// the launch, so it comes on top of the launch wait.
bool ReferenceService::start(int timeoutMs) {
    process_.start(builtFile(QStringLiteral("nuvro-reference-service")), arguments_);
    if (!process_.waitForStarted(10000)) {
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    // Waits in slices of 100 ms so that an early exit of the service is noticed soon, not only
    // when the deadline passes. canReadLine() needs the line's end, so a partly written line is
    // never parsed.
    while (!process_.canReadLine()) {
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            return false;
        }
        process_.waitForReadyRead(100);
    }
    const QByteArray line = process_.readLine();
    // With exceptions switched off, malformed text gives a discarded value, which the is_object()
    // check below turns into a failed start.
    addresses_ = Json::parse(line.constBegin(), line.constEnd(), nullptr, false);
    if (!addresses_.is_object()) {
        return false;
    }
    // Must follow the parsing, since caCertificate() reads addresses_. The certificate is added to
    // the default ones and applies only to requests given ssl_.
    ssl_ = QSslConfiguration::defaultConfiguration();
    if (!caCertificate().isEmpty()) {
        ssl_.addCaCertificates(QSslCertificate::fromPath(caCertificate()));
    }
    return true;
}

// A process ended by the signal itself counts as a crash and gives -1; an exit code comes back
// only when the service handles SIGTERM and returns. After a timeout it is still running, and the
// destructor deals with it.
int ReferenceService::stop(int timeoutMs) {
    process_.terminate();
    if (!process_.waitForFinished(timeoutMs)) {
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// A missing key, a value that is not a string, and addresses_ still null before start() all give
// an empty string.
QString ReferenceService::text(const char* key) const {
    const auto it = addresses_.find(key);
    return it != addresses_.end() && it->is_string()
               ? QString::fromStdString(it->get<std::string>())
               : QString();
}

// Needs a successful start(): value() throws when addresses_ is not an object. A key the service
// did not report becomes an empty string.
ReferenceService::Json ReferenceService::environment() const {
    Json environment = Json::object();
    for (const char* key : {"apiHost", "wsUrl", "signInPageUrl", "downloadHost"}) {
        environment[key] = addresses_.value(key, "");
    }
    environment["extraCaCertificate"] = caCertificate().toStdString();
    return environment;
}

// Sends one request and runs a local event loop until it finishes, so other events of the test are
// handled meanwhile. A present result may still hold null, when the envelope has no "data";
// patchState() and reset() therefore look only at whether there is a result.
std::optional<ReferenceService::Json> ReferenceService::control(const QByteArray& method,
                                                                const QString& path,
                                                                const Json& body) {
    QNetworkRequest request(QUrl(text("controlUrl") + path));
    request.setRawHeader("x-control-token", text("controlToken").toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setSslConfiguration(ssl_);
    // Ends a stalled transfer. The aborted reply still emits finished, without which the loop
    // below would never quit.
    request.setTransferTimeout(30000);
    // A null body sends no bytes, while an empty object, the default of completeSignIn(), sends
    // "{}".
    const QByteArray payload =
        body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    QNetworkReply* reply = network_.sendCustomRequest(request, method, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Deletion waits for an event loop to run again, so the reply can still be read below.
    reply->deleteLater();
    const QByteArray answer = reply->readAll();
    const Json envelope = Json::parse(answer.constBegin(), answer.constEnd(), nullptr, false);
    // Success takes all three: no network or HTTP error, an answer that is a JSON object, and its
    // "success" being true. Otherwise the raw answer is kept in lastError_ beside Qt's error text.
    if (reply->error() != QNetworkReply::NoError || !envelope.is_object() ||
        !envelope.value("success", false)) {
        lastError_ = reply->errorString() + QStringLiteral(": ") + QString::fromUtf8(answer);
        return std::nullopt;
    }
    lastError_.clear();
    return envelope.value("data", Json());
}

ReferenceService::Json ReferenceService::journal(qint64 sinceSeq) {
    const auto data = control("GET", QStringLiteral("/journal?since=%1").arg(sinceSeq));
    return data ? data->value("entries", Json::array()) : Json::array();
}

// Filters on this side with an exact comparison, keeping the journal's order; an entry without
// "path" matches only an empty `path`.
ReferenceService::Json ReferenceService::requestsTo(const QString& path, qint64 sinceSeq) {
    Json matching = Json::array();
    for (const Json& entry : journal(sinceSeq)) {
        if (entry.value("path", "") == path.toStdString()) {
            matching.push_back(entry);
        }
    }
    return matching;
}

// Reads only "lastSeq" from the answer, whatever entries come with it; the largest 64-bit number
// is passed as the starting point. 0 also stands for a failed call.
qint64 ReferenceService::lastSeq() {
    const auto data = control("GET", QStringLiteral("/journal?since=%1").arg(INT64_MAX));
    return data ? data->value("lastSeq", qint64(0)) : 0;
}

void ReferenceService::clearJournal() {
    control("DELETE", QStringLiteral("/journal"));
}

int ReferenceService::addRule(const Json& rule) {
    const auto data = control("POST", QStringLiteral("/rules"), rule);
    // The order matters: the const operator[] must not be used with a key that is absent. Only the
    // first id is given back, even if the answer lists several.
    if (!data || !data->contains("ids") || (*data)["ids"].empty()) {
        return 0;
    }
    return (*data)["ids"][0].get<int>();
}

void ReferenceService::clearRules() {
    control("DELETE", QStringLiteral("/rules"));
}

ReferenceService::Json ReferenceService::state() {
    return control("GET", QStringLiteral("/state")).value_or(Json::object());
}

bool ReferenceService::patchState(const Json& mergePatch) {
    return control("PATCH", QStringLiteral("/state"), mergePatch).has_value();
}

bool ReferenceService::reset() {
    return control("POST", QStringLiteral("/reset")).has_value();
}

// The address is percent-encoded so that its special characters survive the query: "a+b" travels
// as "a%2Bb", where a bare plus could be read as a space.
QString ReferenceService::lastEmailedCode(const QString& email) {
    const auto data = control("GET", QStringLiteral("/emails/last?email=%1")
                                         .arg(QString::fromLatin1(QUrl::toPercentEncoding(email))));
    return data ? QString::fromStdString(data->value("code", "")) : QString();
}

std::optional<ReferenceService::Json> ReferenceService::completeSignIn(const Json& options) {
    return control("POST", QStringLiteral("/signin/complete"), options);
}

// Three steps in a fixed order: load the page with an encrypted code, complete that sign-in
// through the control API, then take the token from the callback URL in the answer.
QString ReferenceService::webSignInBaseToken(const QString& email, const QString& type) {
    const Json code = {
        {"scheme", apiHost().toStdString() + "/"},
        {"currentDate", QDateTime::currentMSecsSinceEpoch()},
        {"clientId", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"language", "en_US"}};
    QNetworkRequest page(QUrl(signInPageUrl() + "?code=" +
                              QString::fromLatin1(QUrl::toPercentEncoding(
                                  EncryptUtils::aesEncrypt(QString::fromStdString(code.dump()))))));
    page.setSslConfiguration(ssl_);
    QNetworkReply* reply = network_.get(page);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    // The reply is checked before completeSignIn(), whose event loop may carry out the pending
    // deletion. The page's content is not used, only whether it loaded.
    if (reply->error() != QNetworkReply::NoError) {
        lastError_ = reply->errorString();
        return {};
    }
    const auto done =
        completeSignIn({{"email", email.toStdString()}, {"type", type.toStdString()}});
    if (!done) {
        return {};
    }
    // A missing "callbackUrl" leads to an empty URL and so to an empty token. Full decoding
    // restores characters that were percent-encoded in the query.
    const QUrl callback(QString::fromStdString(done->value("callbackUrl", "")));
    return QUrlQuery(callback).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
}

// 0 means either that no connection was reached or that the call failed.
int ReferenceService::pushWebSocket(const Json& message) {
    const auto data = control("POST", QStringLiteral("/ws/push"), message);
    return data ? data->value("reached", 0) : 0;
}

int ReferenceService::closeWebSockets(const QString& deviceCode) {
    const auto data = control("POST", QStringLiteral("/ws/close"),
                              Json{{"deviceCode", deviceCode.toStdString()}});
    return data ? data->value("closed", 0) : 0;
}

ReferenceService::Json ReferenceService::webSocketConnections() {
    return control("GET", QStringLiteral("/ws")).value_or(Json::array());
}

// Goes through a real file so that the client's own loader does the reading. The folder is deleted
// on return, so the file serves this one load only.
Environment ReferenceService::clientEnvironment(QString* note) const {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("environment.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::fromStdString(environment().dump()));
        // Closing flushes the buffered bytes before the loader opens the file by name.
        file.close();
    }
    QString ignored;
    return Environment::load(file.fileName(), note ? note : &ignored);
}
