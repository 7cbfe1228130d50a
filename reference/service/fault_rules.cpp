/*
 * Turns JSON descriptions into fault rules and hands them out to matching requests. fromJson()
 * checks a description and fills in defaults, add() numbers the rule and appends it to the list,
 * and take() looks up a request there and uses up limited rules. The order of the list matters,
 * because the earliest match wins. A rule that came through fromJson() with a raw body also has a
 * status, which failureReply() relies on.
 */
#include "fault_rules.h"

std::optional<FaultRule> FaultRule::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        *error = QStringLiteral("a rule is a JSON object");
        return std::nullopt;
    }
    FaultRule rule;
    const auto path = textMember(json, "path");
    if (!path || !path->startsWith('/')) {
        *error = QStringLiteral("\"path\" must be a path beginning with /");
        return std::nullopt;
    }
    rule.path = *path;
    rule.method = textMember(json, "method").value_or(QString()).toUpper().toLatin1();
    // Reads an optional integer member: missing or null gives the fallback, while any other type,
    // such as "5" in quotes or 1.5, sets the error and fails the whole rule.
    const auto number = [&](const char* key, int fallback, int* out) {
        const auto it = json.find(key);
        if (it == json.end() || it->is_null()) {
            *out = fallback;
            return true;
        }
        if (!it->is_number_integer()) {
            *error = QStringLiteral("\"%1\" must be an integer").arg(QLatin1String(key));
            return false;
        }
        *out = it->get<int>();
        return true;
    };
    int status = 0;
    if (!number("delayMs", 0, &rule.delayMs) || !number("times", -1, &rule.remaining) ||
        !number("status", 0, &status)) {
        return std::nullopt;
    }
    // Zero is the fallback for a missing status, so it leaves the rule without one instead of
    // being refused.
    if (status != 0) {
        if (status < 100 || status > 599) {
            *error = QStringLiteral("\"status\" must be an HTTP status");
            return std::nullopt;
        }
        rule.status = status;
    }
    rule.drop = json.value("drop", false);
    rule.code = textMember(json, "code").value_or(QStringLiteral("ERR_FORCED"));
    rule.msg = textMember(json, "msg").value_or(QStringLiteral("Forced failure"));
    if (const auto body = textMember(json, "body")) {
        rule.rawBody = body->toUtf8();
        // failureReply() dereferences the status, so a body given without one gets 500 here.
        if (!rule.status) {
            rule.status = 500;
        }
    }
    // True becomes the empty string, which asks for a rotated token; a string is sent as it is.
    // False leaves the member absent, so no header is added.
    if (const auto it = json.find("newToken"); it != json.end()) {
        if (it->is_boolean() && it->get<bool>()) {
            rule.newToken = QString();
        } else if (it->is_string()) {
            rule.newToken = QString::fromStdString(it->get<std::string>());
        }
    }
    // Refuses a rule that would match requests and change nothing about them.
    if (!rule.drop && !rule.status && !rule.newToken && rule.delayMs == 0) {
        *error = QStringLiteral("a rule needs one of status, body, drop, delayMs or newToken");
        return std::nullopt;
    }
    return rule;
}

Json FaultRule::toJson() const {
    return {
        {"id", id},
        {"method", method.isEmpty() ? Json() : Json(method.toStdString())},
        {"path", toStd(path)},
        {"delayMs", delayMs},
        {"drop", drop},
        {"status", status ? Json(*status) : Json()},
        {"code", toStd(code)},
        {"msg", toStd(msg)},
        {"body", rawBody ? Json(rawBody->toStdString()) : Json()},
        {"newToken", newToken ? Json(toStd(*newToken)) : Json()},
        {"times", remaining},
    };
}

HttpReply FaultRule::failureReply() const {
    // Precondition: status is set, since both branches dereference it. A raw body goes out as an
    // HTML page and replaces code and msg entirely.
    if (rawBody) {
        HttpReply reply = HttpReply::html(*status, *rawBody);
        return reply;
    }
    return HttpReply::json(*status,
                           {{"code", toStd(code)}, {"msg", toStd(msg)}, {"success", false}});
}

int FaultRules::add(FaultRule rule) {
    rule.id = nextId_++;
    rules_.append(rule);
    return rule.id;
}

Json FaultRules::toJson() const {
    Json list = Json::array();
    for (const FaultRule& rule : rules_) {
        list.push_back(rule.toJson());
    }
    return list;
}

// The path must match exactly, without the query or any wildcard. With "times": 2, the first match
// lowers remaining to 1 and the second lowers it to 0 and removes the rule; -1 is never counted
// down.
std::optional<FaultRule> FaultRules::take(const QByteArray& method, const QString& path) {
    for (qsizetype i = 0; i < rules_.size(); ++i) {
        FaultRule& rule = rules_[i];
        if (rule.path != path || (!rule.method.isEmpty() && rule.method != method)) {
            continue;
        }
        // Copied first because removeAt() invalidates the reference; the copy therefore shows the
        // count before this use.
        const FaultRule used = rule;
        if (rule.remaining > 0 && --rule.remaining == 0) {
            rules_.removeAt(i);
        }
        return used;
    }
    return std::nullopt;
}
