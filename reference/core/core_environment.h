#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Reading the process environment the same way on every platform: values are UTF-8 text, and
// paths keep every character of the system's wide-character environment on Windows.
std::optional<std::string> environmentText(const char* name);
std::optional<std::filesystem::path> environmentPath(const char* name);
// The process id, for the log.
long currentProcessId();
