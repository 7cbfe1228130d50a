/*
 * Writes timestamped records to standard error and, once open has succeeded, to a log file as
 * well. One mutex guards the file, the level and the writing of a record, so records from several
 * threads do not mix and the level can change while others write. levelNamed touches no shared
 * state and needs no lock.
 */
#include "core_log.h"

#include <array>
#include <chrono>
#include <ctime>
#include <iostream>
#include <system_error>

namespace {

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps the part below one second: 1700000000007 ms leaves 7, which the format
    // below pads to ".007".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order. Both fill the caller's own
    // structure, not a shared static one.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    std::array<char, 8> fraction{};
    std::snprintf(fraction.data(), fraction.size(), ".%03d", static_cast<int>(millis));
    return std::string(text.data(), length) + fraction.data();
}

const char* label(CoreLogLevel level) {
    switch (level) {
        case CoreLogLevel::debug:
            return "DEBUG";
        case CoreLogLevel::info:
            return "INFO";
        case CoreLogLevel::warning:
            return "WARN";
        case CoreLogLevel::error:
        case CoreLogLevel::silent:
            break;
    }
    return "ERROR";
}

}  // namespace

std::string pathText(const std::filesystem::path& path) {
    // u8string gives UTF-8 on every platform, but its char8_t text does not convert to
    // std::string, hence the copy.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool CoreLog::open(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    // A failure here is not final: opening the file decides, and this code only adds its reason to
    // the message.
    std::filesystem::create_directories(file.parent_path(), code);
    const std::lock_guard lock(mutex_);
    // Append mode keeps the records of earlier runs.
    file_.open(file, std::ios::app | std::ios::binary);
    if (!file_) {
        *error = "cannot open the log file " + pathText(file) +
                 (code ? ": " + code.message() : std::string());
        return false;
    }
    return true;
}

void CoreLog::setLevel(CoreLogLevel level) {
    const std::lock_guard lock(mutex_);
    level_ = level;
}

std::optional<CoreLogLevel> CoreLog::levelNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, CoreLogLevel>, 5> kLevels{{
        {"debug", CoreLogLevel::debug},
        {"info", CoreLogLevel::info},
        {"warning", CoreLogLevel::warning},
        {"error", CoreLogLevel::error},
        {"silent", CoreLogLevel::silent},
    }};
    for (const auto& [levelName, level] : kLevels) {
        // The match is exact, so "WARNING" or "warn" finds nothing.
        if (levelName == name) {
            return level;
        }
    }
    return std::nullopt;
}

void CoreLog::write(CoreLogLevel level, const std::string& message) {
    const std::lock_guard lock(mutex_);
    // Errors are always written: a core that refuses to run must say why.
    if (level < level_ && level != CoreLogLevel::error) {
        return;
    }
    const std::string record = timestamp() + " " + label(level) + " " + message + "\n";
    std::cerr << record << std::flush;
    // A failed write leaves the stream in a failed state, so later records skip the file and still
    // reach standard error.
    if (file_) {
        file_ << record << std::flush;
    }
}
