/*
 * Lets tests and developers inspect and steer the running service through routes under one base
 * path. Handlers work directly on the live parts held by reference in p_, so a change applies to
 * the requests that follow. Synchronous routes are registered through add, which puts the token
 * check in front of the handler; the sign-in route answers later and makes the same check itself.
 * Requests with a body are checked for shape before they reach the part concerned.
 */
#include "control_api.h"

#include "request_fields.h"

#include <openssl/crypto.h>

namespace {

const QString base = QStringLiteral("/__control");

HttpReply forbidden() {
    return Envelope::error(403, "ERR_CONTROL_TOKEN",
                           QStringLiteral("The control API needs the run's x-control-token"));
}

}  // namespace

bool ControlApi::allowed(const HttpRequestData& request) const {
    const QByteArray given = request.header("x-control-token");
    const QByteArray expected = token_.toUtf8();
    // The sizes must be compared first, because CRYPTO_memcmp reads the same number of bytes from
    // both sides. It takes the same time wherever the first difference lies, so timing does not
    // show how much of a token matched.
    return given.size() == expected.size() &&
           CRYPTO_memcmp(given.constData(), expected.constData(), expected.size()) == 0;
}

void ControlApi::add(Router& router, const QByteArray& method, const QString& path,
                     Router::Handler handler) {
    // The handler is moved into the stored function, which lives as long as the route does. It
    // captures this object as well, so the object must outlive the router's use of the route.
    router.add(method, base + path, [this, handler = std::move(handler)](const HttpRequestData& r) {
        return allowed(r) ? handler(r) : forbidden();
    });
}

void ControlApi::addRoutes(Router& router) {
    add(router, "GET", "/journal", [this](const HttpRequestData& r) {
        // Text that is not a number converts to 0. The "lastSeq" in the answer gives a polling
        // caller a value to send as "since" next time.
        const qint64 since = r.queryValue(QStringLiteral("since")).toLongLong();
        return Envelope::ok(
            Json{{"lastSeq", p_.journal.lastSeq()}, {"entries", p_.journal.entries(since)}});
    });
    add(router, "DELETE", "/journal", [this](const HttpRequestData&) {
        p_.journal.clear();
        return Envelope::ok();
    });
    add(router, "GET", "/rules",
        [this](const HttpRequestData&) { return Envelope::ok(p_.rules.toJson()); });
    add(router, "POST", "/rules", [this](const HttpRequestData& r) { return addRules(r); });
    add(router, "DELETE", "/rules", [this](const HttpRequestData&) {
        p_.rules.clear();
        return Envelope::ok();
    });
    add(router, "GET", "/state",
        [this](const HttpRequestData&) { return Envelope::ok(p_.store.doc()); });
    add(router, "PATCH", "/state", [this](const HttpRequestData& r) { return patchState(r); });
    // State, fault rules and journal are cleared together, so that a following test is not
    // affected by rules or entries of the one before.
    add(router, "POST", "/reset", [this](const HttpRequestData&) {
        p_.store.reset();
        p_.rules.clear();
        p_.journal.clear();
        return Envelope::ok();
    });
    add(router, "GET", "/emails/last", [this](const HttpRequestData& r) {
        const Json code = p_.accounts.lastEmailedCode(r.queryValue(QStringLiteral("email")));
        if (code.is_null()) {
            return Envelope::error(404, "ERR_NO_EMAIL", QStringLiteral("No code was e-mailed yet"));
        }
        return Envelope::ok(code);
    });
    // Registered directly with the router because completing a sign-in may answer after this
    // function has returned. It therefore bypasses the check in add and must refuse a wrong token
    // itself; each path here hands over or calls the responder once.
    router.addAsync("POST", base + "/signin/complete",
                    [this](const HttpRequestData& r, Router::Respond respond) {
                        if (!allowed(r)) {
                            respond(forbidden());
                            return;
                        }
                        // An empty body means no options. A body that cannot be read as JSON
                        // becomes null, and so is refused below in the same way as a list or a
                        // number.
                        const Json options =
                            r.body.isEmpty() ? Json::object() : r.jsonBody().value_or(Json());
                        if (!options.is_object()) {
                            respond(Envelope::notJson());
                            return;
                        }
                        p_.signIn.completeLatest(options, std::move(respond));
                    });
    add(router, "GET", "/ws",
        [this](const HttpRequestData&) { return Envelope::ok(p_.websocket.connections()); });
    add(router, "POST", "/ws/push", [this](const HttpRequestData& r) { return push(r); });
    add(router, "POST", "/ws/close", [this](const HttpRequestData& r) {
        // A missing body or device code becomes an empty device code, and the hub decides what
        // that selects.
        const QString device =
            r.jsonBody() ? textMember(*r.jsonBody(), "deviceCode").value_or(QString()) : QString();
        return Envelope::ok(Json{{"closed", p_.websocket.close(device)}});
    });
    add(router, "POST", "/tickets/reply",
        [this](const HttpRequestData& r) { return staffReply(r); });
}

HttpReply ControlApi::addRules(const HttpRequestData& request) {
    const Json body =
        Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    // A single rule is wrapped into a list of one, so both forms take the same path. Parsing is
    // set not to throw: an unreadable body becomes a discarded value, which is wrapped too and
    // left to the rule parser.
    const Json list = body.is_array() ? body : Json::array({body});
    // All entries are parsed before the first is added. If the third of three rules is wrong, the
    // caller gets its error and none of the three takes effect.
    std::vector<FaultRule> parsed;
    for (const Json& entry : list) {
        QString error;
        auto rule = FaultRule::fromJson(entry, &error);
        if (!rule) {
            return Envelope::badRequest(error);
        }
        parsed.push_back(*rule);
    }
    Json ids = Json::array();
    // The ids come back in the order in which the rules were sent.
    for (FaultRule& rule : parsed) {
        ids.push_back(p_.rules.add(std::move(rule)));
    }
    return Envelope::ok(Json{{"ids", ids}});
}

HttpReply ControlApi::patchState(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    QString error;
    if (!p_.store.patch(body, &error)) {
        return Envelope::badRequest(error);
    }
    return Envelope::ok();
}

HttpReply ControlApi::push(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    const QString device = textMember(body, "deviceCode").value_or(QString());
    const QString kind = textMember(body, "kind").value_or(QString());
    int reached = 0;
    // A known kind takes precedence, and a "text" sent with it is ignored. With another kind or
    // none, the text is pushed as it is; without text the request is refused.
    if (kind == QLatin1String("ackOffline") || kind == QLatin1String("offline")) {
        reached = p_.websocket.pushOffline(device, kind == QLatin1String("ackOffline"));
    } else if (const auto text = textMember(body, "text")) {
        reached = p_.websocket.push(device, *text);
    } else {
        return Envelope::badRequest(
            QStringLiteral("give \"kind\" (\"ackOffline\" or \"offline\") or \"text\""));
    }
    // Reaching no connection is still a success, so a caller that expects delivery has to look at
    // the number.
    return Envelope::ok(Json{{"reached", reached}});
}

HttpReply ControlApi::staffReply(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    const auto orderId = body.find("orderId");
    // Only a JSON integer is accepted: 7 passes, while "7" and 7.0 are refused before the number
    // is read.
    if (orderId == body.end() || !orderId->is_number_integer()) {
        return Envelope::badRequest(QStringLiteral("\"orderId\" must be the report's number"));
    }
    // Missing content becomes empty text and missing images an empty list.
    if (!p_.support.staffReply(orderId->get<qint64>(),
                               textMember(body, "content").value_or(QString()),
                               body.value("images", Json::array()))) {
        return Envelope::error(404, "ERR_WORK_TICKET_NOT_EXIST", QStringLiteral("No such report"));
    }
    return Envelope::ok();
}
