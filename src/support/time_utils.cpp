/*
 * Turns an elapsed time into a translated text: formatTimeAgo picks the unit, and ago fills its
 * count into the message.
 */
#include "support/time_utils.h"

#include "i18n/messages.h"

namespace {

QString ago(MessageKey key, qint64 count) {
    return translateArgs(key, {QString::number(count)});
}

}  // namespace

QString TimeUtils::formatTimeAgo(qint64 createMs, const QDateTime& now) {
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(createMs).toLocalTime();
    // Negative for a time in the future, which the first branch then shows as 1 minute.
    const qint64 seconds = created.secsTo(now);
    if (seconds < 60) {
        return ago("minutesAgo", 1);
    }
    if (seconds < 3600) {
        return ago("minutesAgo", seconds / 60);
    }
    if (seconds < 86400) {
        return ago("hoursAgo", seconds / 3600);
    }
    const qint64 days = seconds / 86400;
    if (days < 30) {
        return ago("daysAgo", days);
    }
    const int years = now.date().year() - created.date().year();
    if (days > 364) {
        return ago("yearsAgo", years);
    }
    // From 20 November to 5 February this gives 12 + 2 - 11 = 3.
    return ago("monthsAgo", 12 * years + now.date().month() - created.date().month());
}
