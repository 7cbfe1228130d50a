/*
 * Replaces secret values in headers, URLs and JSON texts with a fixed mask. One test on the name
 * serves all three forms: a header is judged directly, a URL item by item in its raw text, and
 * JSON by a recursive walk over the parsed document. The walk changes the document in place and
 * reports whether it masked anything, which decides if the text has to be written anew.
 */
#include "base/redaction.h"

#include "base/json_text.h"

#include <QStringList>
#include <QUrl>

namespace {

// Masks the values of secret members below `json`; says whether it masked any.
bool maskSecretMembers(nlohmann::ordered_json& json) {
    bool masked = false;
    if (json.is_object()) {
        for (auto& [name, value] : json.items()) {
            if (isSecretName(QString::fromStdString(name)) && !value.is_structured() &&
                !value.is_null()) {
                value = std::string(redactionMask.data(), redactionMask.size());
                masked = true;
            } else {
                // The call stands before the ||, so it runs even when masked is already true; in
                // the other order, members after the first hit would be left unvisited.
                masked = maskSecretMembers(value) || masked;
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            masked = maskSecretMembers(element) || masked;
        }
    }
    return masked;
}

}  // namespace

// Token names must match as a whole, while "password" may stand anywhere and "pwd" at the end, in
// any letter case: "oldPasswordHash" and "userPwd" match, "tokenType" does not.
bool isSecretName(QStringView name) {
    static const QStringList tokens = {QStringLiteral("token"), QStringLiteral("x-token"),
                                       QStringLiteral("New-Token"), QStringLiteral("newToken"),
                                       QStringLiteral("baseToken")};
    return tokens.contains(name, Qt::CaseInsensitive) ||
           name.contains(u"password", Qt::CaseInsensitive) ||
           name.endsWith(u"pwd", Qt::CaseInsensitive);
}

QString redactedHeaderValue(QStringView name, const QString& value) {
    return isSecretName(name) ? QString(redactionMask) : value;
}

QString redactedUrl(const QString& url) {
    qsizetype queryEnd = url.indexOf(QLatin1Char('#'));
    if (queryEnd < 0) {
        queryEnd = url.size();
    }
    const qsizetype queryStart = url.left(queryEnd).indexOf(QLatin1Char('?'));
    if (queryStart < 0) {
        return url;
    }
    QStringList items = url.mid(queryStart + 1, queryEnd - queryStart - 1).split(QLatin1Char('&'));
    for (QString& item : items) {
        // The first '=' ends the name, so in "token=a=b" the whole rest is the value and the item
        // becomes "token=***".
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Names are compared decoded, so that an encoded name does not slip through.
        if (equals >= 0 && isSecretName(QUrl::fromPercentEncoding(item.left(equals).toUtf8()))) {
            item = item.left(equals + 1) + redactionMask;
        }
    }
    return url.left(queryStart + 1) + items.join(QLatin1Char('&')) + url.mid(queryEnd);
}

QString redactedJsonText(const QString& text) {
    const std::string bytes = text.toStdString();
    // The nesting limit applied here also bounds the recursion of maskSecretMembers, which takes
    // one call per level.
    auto json = parseJsonText(bytes);
    // A text without secrets keeps its own spelling.
    if (json.is_discarded() || !maskSecretMembers(json)) {
        return text;
    }
    // The result is compact, so the spacing of the original is lost. The replace handler
    // substitutes invalid UTF-8, where the default handler would throw.
    return QString::fromStdString(
        json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}
