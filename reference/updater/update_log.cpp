/*
 * Appends a message behind a local time stamp, opening and closing the file on every call so that
 * nothing waits in a buffer between calls.
 */
#include "update_log.h"

#include <ctime>
#include <fstream>

void UpdateLog::write(const std::string& message) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::ofstream out(file_, std::ios::app);
    out << stamp << ' ' << message << '\n';
}
