#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

enum class CoreLogLevel { debug, info, warning, error, silent };

// The core's log: timestamped records appended to its log file and echoed on standard error.
// Usable from any thread.
class CoreLog {
public:
    // Creates the missing folders and opens `file` for appending. On failure the records still
    // reach standard error and `error` says why.
    bool open(const std::filesystem::path& file, std::string* error);
    void setLevel(CoreLogLevel level);
    // The level named by a configuration ("debug", "info", "warning", "error", "silent").
    static std::optional<CoreLogLevel> levelNamed(std::string_view name);

    void debug(const std::string& message) { write(CoreLogLevel::debug, message); }
    void info(const std::string& message) { write(CoreLogLevel::info, message); }
    void warning(const std::string& message) { write(CoreLogLevel::warning, message); }
    void error(const std::string& message) { write(CoreLogLevel::error, message); }

private:
    void write(CoreLogLevel level, const std::string& message);

    std::mutex mutex_;
    std::ofstream file_;
    CoreLogLevel level_ = CoreLogLevel::info;
};

// A path as UTF-8 text, for messages.
std::string pathText(const std::filesystem::path& path);
