#pragma once

#include <filesystem>
#include <string>

// The updater's own log: one line per step, appended to a file beside the archive, so that a
// failed update can be read about after the client has started again.
class UpdateLog {
public:
    explicit UpdateLog(std::filesystem::path file) : file_(std::move(file)) {}
    void write(const std::string& message) const;

private:
    std::filesystem::path file_;
};
