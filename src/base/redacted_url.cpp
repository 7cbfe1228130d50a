/*
 * Masks secret query values by editing the text of the URL instead of parsing and rebuilding it,
 * so the other parts keep their exact spelling.
 */
#include "base/redacted_url.h"

#include <QStringList>
#include <QUrl>

namespace {

bool isSecret(const QString& name) {
    static const QStringList secrets = {QStringLiteral("token"), QStringLiteral("baseToken"),
                                        QStringLiteral("newToken"), QStringLiteral("password")};
    return secrets.contains(name, Qt::CaseInsensitive);
}

}  // namespace

QString redactedUrl(const QString& url) {
    // A '?' after the first '#' belongs to the fragment, so the search for the query ends there.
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
        // An item without '=' has no value to mask: "?a&Token=x#f" becomes "?a&Token=***#f".
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        // Names are compared decoded, so that an encoded name does not slip through.
        if (equals >= 0 && isSecret(QUrl::fromPercentEncoding(item.left(equals).toUtf8()))) {
            item = item.left(equals + 1) + QStringLiteral("***");
        }
    }
    return url.left(queryStart + 1) + items.join(QLatin1Char('&')) + url.mid(queryEnd);
}
