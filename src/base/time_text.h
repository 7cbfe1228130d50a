#pragma once

#include <QString>
#include <chrono>

// Local-time texts with millisecond precision, adding the microsecond digits only when they are
// not zero.
namespace TimeText {

using Clock = std::chrono::system_clock;

// "2026-12-15T02:11:16.123" (or "…123456"): the operation log's time stamp.
QString iso8601(Clock::time_point when = Clock::now());

// "2026-12-15 02:11:16.123": the same with a blank between date and time.
QString plain(Clock::time_point when = Clock::now());

}  // namespace TimeText
