/*
 * Formats a clock time as local date and time; the two public functions differ only in the
 * character between them.
 */
#include "base/time_text.h"

#include <ctime>

namespace {

QString format(TimeText::Clock::time_point when, QChar between) {
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(when.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(micros / 1'000'000);
    long long fraction = micros % 1'000'000;
    // Division truncates towards zero, so times before 1970 can leave a negative remainder: -1
    // microsecond gives second 0 and fraction -1, corrected to second -1 and fraction 999999.
    if (fraction < 0) {
        fraction += 1'000'000;
        --seconds;
    }
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    QString text = QString::asprintf("%04d-%02d-%02d%c%02d:%02d:%02d.%03lld", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, between.toLatin1(),
                                     local.tm_hour, local.tm_min, local.tm_sec, fraction / 1000);
    // A fraction of 123456 prints "123" above and "456" here; 123000 stops at "123".
    if (fraction % 1000 != 0) {
        text += QString::asprintf("%03lld", fraction % 1000);
    }
    return text;
}

}  // namespace

namespace TimeText {

QString iso8601(Clock::time_point when) {
    return format(when, QLatin1Char('T'));
}

QString plain(Clock::time_point when) {
    return format(when, QLatin1Char(' '));
}

}  // namespace TimeText
