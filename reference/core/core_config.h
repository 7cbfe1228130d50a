#pragma once

#include "core_log.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the core takes from the configuration document that the client writes before each start
// (compact JSON in "config.yaml"). Only the members the core acts on are kept; the rest is
// checked for its shape.
struct CoreConfig {
    std::optional<int> mixedPort;
    bool tunEnabled = false;
    CoreLogLevel logLevel = CoreLogLevel::info;
    std::string mode;
    std::size_t proxyCount = 0;
    std::size_t ruleCount = 0;

    // Reads and checks the document; nothing on failure, with the reason in `error`.
    static std::optional<CoreConfig> load(const std::filesystem::path& file, std::string* error);
    static std::optional<CoreConfig> parse(std::string_view text, std::string* error);

    // One line for the log.
    std::string summary() const;
};
