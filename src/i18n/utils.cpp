/*
 * Tells whether the display language is Arabic, and words the age of a sign-in by trying units
 * from years down to minutes.
 */
#include "i18n/utils.h"

#include "i18n/language.h"
#include "i18n/messages.h"

bool Utils::isArLanguage() {
    return QLocale::languageToCode(Language::currentLocale().value().language()) ==
           QLatin1String("ar");
}

QString Utils::calLastSignIn(qint64 loginDate, qint64 now) {
    constexpr qint64 minute = 60 * 1000;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    const qint64 elapsed = std::max<qint64>(0, now - loginDate);
    const auto amount = [](qint64 count, MessageKey unit) {
        return QString::number(count) + QLatin1Char(' ') + translate(unit);
    };
    const qint64 days = elapsed / day;
    // Months count as 30 days and years as 365, so 364 days reads "12 months" and 365 days "1
    // years".
    if (days / 365 != 0) {
        return amount(days / 365, "years");
    }
    if (days / 30 != 0) {
        return amount(days / 30, "months");
    }
    if (days != 0) {
        return amount(days, "days");
    }
    if (elapsed / hour != 0) {
        return amount(elapsed / hour, "hours");
    }
    // Less than a minute gives 0 minutes.
    return amount(elapsed / minute, "minutes");
}
