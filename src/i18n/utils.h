#pragma once

#include <QString>

namespace Utils {

// True while the current display language is Arabic; mirrored layouts read it.
bool isArLanguage();

// How long ago `loginDate` (milliseconds since the epoch) was, as of `now`, in its largest whole
// unit: "1 years", "3 months", "12 days", "5 hours" or "7 minutes" in the display language. A
// time after `now` (a clock set differently) counts as just now.
QString calLastSignIn(qint64 loginDate, qint64 now);

}  // namespace Utils
