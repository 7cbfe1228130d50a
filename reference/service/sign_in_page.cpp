/*
 * Serves the browser sign-in and sends its result back to the client. show() decrypts the link's
 * code, checks its age and its return address, and records an attempt in the store's "signIns";
 * the form carries that attempt's token to submit(), which checks the password and redirects to
 * the callback with a new base token. completeLatest() reaches the same callback without a browser
 * or a password: it takes the newest attempt and calls the address itself. The two ways share the
 * attempt records and callbackUrl().
 */
#include "sign_in_page.h"

#include "envelope.h"
#include "service_cipher.h"
#include "shared_settings.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QUrl>
#include <QUuid>

namespace {

const char* const pageStyle =
    "body{margin:0;font-family:system-ui,-apple-system,'Segoe UI',sans-serif;background:#f3f6f4;"
    "color:#1f2a24;display:flex;min-height:100vh;align-items:center;justify-content:center}"
    ".card{background:#fff;border-radius:14px;box-shadow:0 6px 24px rgba(0,0,0,.08);padding:32px;"
    "width:340px}h1{font-size:22px;margin:0 0 6px}p{color:#5b6660;font-size:14px;margin:0 0 20px}"
    "label{display:block;font-size:13px;margin:14px 0 6px}input{box-sizing:border-box;width:100%;"
    "padding:10px 12px;border:1px solid #cfd8d3;border-radius:8px;font-size:15px}"
    "button{margin-top:22px;width:100%;padding:11px;border:0;border-radius:8px;background:#2eb872;"
    "color:#fff;font-size:16px;cursor:pointer}.error{color:#c0392b;font-size:14px;margin-top:12px}"
    ".brand{font-weight:700;color:#2eb872;font-size:18px;margin-bottom:18px}";

// `content` goes in as raw HTML, so callers must escape what they put into it; only the title is
// escaped here. The three texts are filled in by one arg() call, so a "%1" inside the content
// stays as typed and is not taken for a placeholder.
QByteArray page(const QString& title, const QString& content) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title><style>%2</style></head><body><main class=\"card\">"
               "<div class=\"brand\">Nuvro</div>%3</main></body></html>")
        .arg(title.toHtmlEscaped(), QString::fromLatin1(pageStyle), content)
        .toUtf8();
}

HttpReply problemPage(int status, const QString& heading, const QString& text) {
    return HttpReply::html(status,
                           page(heading, QStringLiteral("<h1>%1</h1><p>%2</p>")
                                             .arg(heading.toHtmlEscaped(), text.toHtmlEscaped())));
}

// Serves both the first showing and the retry after a wrong password: the retry keeps the attempt
// and the e-mail, but the password has to be typed again.
QByteArray formPage(const QString& attempt, const QString& email, const QString& error) {
    const QString errorLine = error.isEmpty()
                                  ? QString()
                                  : QStringLiteral("<div class=\"error\" role=\"alert\">%1</div>")
                                        .arg(error.toHtmlEscaped());
    return page(QStringLiteral("Sign in to Nuvro"),
                QStringLiteral(
                    "<h1>Sign in</h1><p>Use your Nuvro account to sign in to the app.</p>"
                    "<form method=\"post\" action=\"/signin\">"
                    "<input type=\"hidden\" name=\"attempt\" value=\"%1\">"
                    "<label for=\"email\">E-mail</label>"
                    "<input id=\"email\" name=\"email\" type=\"email\" autocomplete=\"username\" "
                    "required value=\"%2\">"
                    "<label for=\"password\">Password</label>"
                    "<input id=\"password\" name=\"password\" type=\"password\" "
                    "autocomplete=\"current-password\" required>%3"
                    "<button type=\"submit\">Sign in</button></form>")
                    .arg(attempt.toHtmlEscaped(), email.toHtmlEscaped(), errorLine));
}

}  // namespace

SignInPage::SignInPage(ServiceStore& store, AccountService& accounts)
    : store_(store), accounts_(accounts) {}

void SignInPage::addRoutes(Router& router) {
    router.add("GET", QStringLiteral("/signin"),
               [this](const HttpRequestData& r) { return show(r); });
    router.add("POST", QStringLiteral("/signin"),
               [this](const HttpRequestData& r) { return submit(r); });
}

bool SignInPage::acceptableScheme(const QString& scheme) const {
    const QString urlScheme = SharedSettings::urlScheme(store_);
    // Without the check for an empty setting, a bare "://" would pass as the client's scheme.
    if (!urlScheme.isEmpty() && scheme == urlScheme + QStringLiteral("://")) {
        return true;
    }
    // Tokens only ever go back to this machine: a loopback address with a port and the root path.
    const QUrl url(scheme, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("localhost") || url.host() == QLatin1String("127.0.0.1")) &&
           url.port() > 0 && url.path() == QLatin1String("/") && !url.hasQuery() &&
           !url.hasFragment() && url.userInfo().isEmpty();
}

HttpReply SignInPage::show(const HttpRequestData& request) {
    const QString code = request.queryValue(QStringLiteral("code"));
    const auto keys = SharedSettings::cipherKeys(store_);
    // Bad Base64, a wrong key and bad padding all end as empty bytes, which do not parse as JSON,
    // so they get the same answer as a link with missing members.
    const QByteArray plain =
        ServiceCipher::decryptBase64(code, keys.key, keys.iv).value_or(QByteArray());
    const Json described = Json::parse(plain.constBegin(), plain.constEnd(), nullptr, false);
    const auto scheme = textMember(described, "scheme");
    const auto clientId = textMember(described, "clientId");
    // is_object() has to be tested first, because value() throws on anything that is not an
    // object.
    if (!described.is_object() || !scheme || !clientId ||
        !described.value("currentDate", Json()).is_number_integer()) {
        return problemPage(400, QStringLiteral("This sign-in link is not valid"),
                           QStringLiteral("Open the sign-in from the Nuvro app again."));
    }
    // The absolute difference treats a date in the future like one in the past, which tolerates
    // clocks that differ. Whole seconds are compared: with a limit of 900, an age of 900,999 ms
    // still passes and 901,000 ms does not.
    const qint64 age =
        qAbs(QDateTime::currentMSecsSinceEpoch() - described["currentDate"].get<qint64>()) / 1000;
    if (age > store_.setting("signInLinkMaxAgeSeconds", 900)) {
        return problemPage(400, QStringLiteral("This sign-in link has expired"),
                           QStringLiteral("Go back to the Nuvro app and sign in again."));
    }
    if (!acceptableScheme(*scheme)) {
        return problemPage(400, QStringLiteral("This sign-in link is not valid"),
                           QStringLiteral("The link does not lead back to the Nuvro app."));
    }
    const QString attempt = ServiceStore::newToken();
    // Appended at the end, which is how completeLatest() finds the newest attempt. The scheme is
    // stored only after acceptableScheme() has passed it, and callbackUrl() later uses it without
    // another check.
    store_.doc()["signIns"].push_back({{"attempt", toStd(attempt)},
                                       {"scheme", toStd(*scheme)},
                                       {"clientId", toStd(*clientId)},
                                       {"language", described.value("language", Json())},
                                       {"openedAt", QDateTime::currentMSecsSinceEpoch()},
                                       {"completed", false}});
    return HttpReply::html(200, formPage(attempt, QString(), QString()));
}

HttpReply SignInPage::submit(const HttpRequestData& request) {
    const QUrlQuery form(QString::fromUtf8(request.body));
    const auto field = [&form](const char* name) {
        // Form encoding writes blanks as '+'.
        QString value = form.queryItemValue(QLatin1String(name), QUrl::FullyEncoded);
        // Must come before the percent-decoding, or a real plus sign would turn into a blank:
        // "a%2Bb+c" becomes "a%2Bb c" and then "a+b c".
        value.replace('+', ' ');
        return QUrl::fromPercentEncoding(value.toUtf8());
    };
    const QString attemptId = field("attempt");
    // Points into the live document, so marking the attempt completed is seen by later requests.
    // Nothing may append to "signIns" or reset the state while it is in use.
    Json* attempt = nullptr;
    for (Json& entry : store_.doc()["signIns"]) {
        if (textMember(entry, "attempt") == attemptId && !attemptId.isEmpty()) {
            attempt = &entry;
        }
    }
    // An entry without "completed" counts as completed, so an incomplete record cannot be used to
    // sign in.
    if (!attempt || attempt->value("completed", true)) {
        return problemPage(400, QStringLiteral("This sign-in has ended"),
                           QStringLiteral("Go back to the Nuvro app and sign in again."));
    }
    const QString email = field("email").trimmed();
    if (!accounts_.checkPassword(email, field("password"))) {
        // The attempt stays open after a wrong password, so the same form can be sent again.
        return HttpReply::html(
            200, formPage(attemptId, email,
                          QStringLiteral("The e-mail address or the password is wrong.")));
    }
    (*attempt)["completed"] = true;
    const QString token = accounts_.issueBaseToken(email, QStringLiteral("email"));
    return HttpReply::redirect(callbackUrl(*attempt, token, QStringLiteral("email"), {}).toUtf8());
}

QString SignInPage::callbackUrl(const Json& attempt, const QString& token, const QString& type,
                                const QStringList& omit) const {
    QUrlQuery query;
    if (!omit.contains(QLatin1String("token"))) {
        query.addQueryItem(QStringLiteral("token"),
                           QString::fromLatin1(QUrl::toPercentEncoding(token)));
    }
    if (!omit.contains(QLatin1String("type"))) {
        query.addQueryItem(QStringLiteral("type"),
                           QString::fromLatin1(QUrl::toPercentEncoding(type)));
    }
    return textMember(attempt, "scheme").value_or(QString()) + QStringLiteral("auth/callback?") +
           query.toString(QUrl::FullyEncoded);
}

void SignInPage::completeLatest(const Json& options, Router::Respond respond) {
    Json& attempts = store_.doc()["signIns"];
    if (attempts.empty()) {
        respond(Envelope::error(404, "ERR_NO_SIGN_IN",
                                QStringLiteral("No sign-in page was opened yet")));
        return;
    }
    // The newest attempt is taken even when it is already completed, so one opened page can be
    // called back more than once.
    Json& attempt = attempts.back();
    const Json& accounts = store_.doc()["accounts"];
    // Ordered JSON keeps the document's order, so this is the account listed first, not the first
    // by alphabet.
    const QString firstAccount =
        accounts.empty() ? QString() : QString::fromStdString(accounts.begin().key());
    const QString email = textMember(options, "email").value_or(firstAccount);
    if (!accounts_.account(email)) {
        respond(Envelope::badRequest(QStringLiteral("\"email\" must name an account")));
        return;
    }
    QStringList omit;
    for (const Json& name : options.value("omit", Json::array())) {
        omit.append(jsonText(name));
    }
    const QString type = textMember(options, "type").value_or(QStringLiteral("email"));
    attempt["completed"] = true;
    const QString url = callbackUrl(attempt, accounts_.issueBaseToken(email, type), type, omit);
    // A client's own URL scheme cannot be called over the network, only a loopback address can. By
    // this point the attempt is completed and the token issued, even when the answer is 409. The
    // message cuts the URL at '?' to keep the token out of it.
    if (!url.startsWith(QLatin1String("http://"))) {
        respond(
            Envelope::error(409, "ERR_NOT_LOOPBACK",
                            QStringLiteral("The callback %1 is not an address the service can call")
                                .arg(url.section('?', 0, 0))));
        return;
    }
    QNetworkRequest request{QUrl(url)};
    // In milliseconds. The answer comes later, from the finished handler, so `respond` and `url`
    // are captured by value; this function has returned by then.
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network_.get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, respond] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status no HTTP response arrived, for example on a refused connection. A
        // response with an error status such as 404 still counts as a completed call and is
        // reported in "status".
        if (!status.isValid()) {
            respond(Envelope::error(502, "ERR_CALLBACK_FAILED",
                                    QStringLiteral("Calling %1 failed: %2")
                                        .arg(url.section('?', 0, 0), reply->errorString())));
            return;
        }
        respond(Envelope::ok(Json{{"callbackUrl", toStd(url)},
                                  {"status", status.toInt()},
                                  {"body", reply->readAll().toStdString()}}));
    });
}
