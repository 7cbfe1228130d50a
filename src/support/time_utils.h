#pragma once

#include <QDateTime>
#include <QString>

// Texts of a moment relative to now.
class TimeUtils {
public:
    // "3 minutes ago" and its kind, from a time in milliseconds since 1970 (UTC) and the current
    // local time: minutes under an hour (at least 1), hours under a day, days under 30, years
    // over 364 days (by calendar year), months in between (by calendar month).
    static QString formatTimeAgo(qint64 createMs,
                                 const QDateTime& now = QDateTime::currentDateTime());
};
