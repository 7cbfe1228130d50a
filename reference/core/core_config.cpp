/*
 * Turns a JSON configuration document into a checked CoreConfig, or into nothing and a reason.
 * load reads the whole file and hands its text to parse, which runs one small reader per member
 * and then the checks that need a finished value or two members together. The readers share one
 * contract: an absent or null member succeeds and leaves the output as it was, while a wrong shape
 * writes the reason and returns false. The error pointer must not be null, since failures write
 * through it untested.
 */
#include "core_config.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Reads an optional port member: absent or null leaves `port` alone.
bool readPort(const json& document, const char* key, int lowest, std::optional<int>& port,
              std::string* error) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return true;
    }
    // The type test comes first because get would throw on text. Comparing as long long matters
    // too: 4294967376 would narrow to port 80 as an int, but here it is above 65535 and refused.
    if (!it->is_number_integer() || it->get<long long>() < lowest || it->get<long long>() > 65535) {
        *error = std::string("\"") + key + "\" must be a port number between " +
                 std::to_string(lowest) + " and 65535";
        return false;
    }
    port = static_cast<int>(it->get<long long>());
    return true;
}

bool readTun(const json& document, bool& enabled, std::string* error) {
    const auto it = document.find("tun");
    if (it == document.end() || it->is_null()) {
        return true;
    }
    if (!it->is_object()) {
        *error = "\"tun\" must be an object";
        return false;
    }
    // All four flags are checked for their type though only "enable" is kept. Null is refused
    // here, unlike for "tun" itself.
    for (const char* key : {"enable", "auto-route", "auto-detect-interface", "dns-hijack"}) {
        const auto member = it->find(key);
        if (member != it->end() && !member->is_boolean()) {
            *error = std::string("\"tun\".\"") + key + "\" must be true or false";
            return false;
        }
    }
    // A "tun" object has to say whether it is on: {"tun": {}} fails, while a document without
    // "tun" leaves the mode off.
    const auto enable = it->find("enable");
    if (enable == it->end()) {
        *error = "\"tun\" has no \"enable\"";
        return false;
    }
    enabled = enable->get<bool>();
    return true;
}

bool readArray(const json& document, const char* key, bool (*fits)(const json&),
               const char* elementKind, std::size_t& count, std::string* error) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return true;
    }
    if (!it->is_array()) {
        *error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    for (const json& element : *it) {
        if (!fits(element)) {
            *error = std::string("every element of \"") + key + "\" must be " + elementKind;
            return false;
        }
    }
    // Set only once every element has passed, so a refused array leaves the count untouched.
    count = it->size();
    return true;
}

bool readText(const json& document, const char* key, std::string& text, std::string* error) {
    const auto it = document.find(key);
    if (it == document.end() || it->is_null()) {
        return true;
    }
    if (!it->is_string()) {
        *error = std::string("\"") + key + "\" must be text";
        return false;
    }
    text = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<CoreConfig> CoreConfig::load(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    // With an error code the lookup returns false on failure instead of throwing, so that case
    // ends here as well.
    if (!std::filesystem::is_regular_file(file, code)) {
        *error = "the configuration file " + pathText(file) + " does not exist";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes this test, because inserting no characters marks the text stream as
    // failed and not the file. parse then refuses the empty text as invalid JSON.
    if (!in) {
        *error = "the configuration file " + pathText(file) + " cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), error);
}

std::optional<CoreConfig> CoreConfig::parse(std::string_view text, std::string* error) {
    // The last argument turns exceptions off; bad input comes back as a discarded value instead.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        *error = "the configuration is not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        *error = "the configuration is not a JSON object";
        return std::nullopt;
    }
    CoreConfig config;
    std::optional<int> socksPort;  // checked for its shape; this core serves the mixed port only
    std::string logLevel;
    // The chain stops at the first reader that fails, so the error names the first problem in this
    // order.
    const bool read = readPort(document, "mixed-port", 1, config.mixedPort, error) &&
                      readPort(document, "socks-port", 0, socksPort, error) &&
                      readTun(document, config.tunEnabled, error) &&
                      readText(document, "mode", config.mode, error) &&
                      readText(document, "log-level", logLevel, error) &&
                      readArray(
                          document, "proxies", [](const json& e) { return e.is_object(); },
                          "an object", config.proxyCount, error) &&
                      readArray(
                          document, "rules", [](const json& e) { return e.is_string(); }, "text",
                          config.ruleCount, error);
    if (!read) {
        return std::nullopt;
    }
    // An absent, null or empty "log-level" keeps the default, info.
    if (!logLevel.empty()) {
        const auto level = CoreLog::levelNamed(logLevel);
        if (!level) {
            *error = "\"log-level\" \"" + logLevel + "\" is not a known level";
            return std::nullopt;
        }
        config.logLevel = *level;
    }
    // Only TUN mode can do without a mixed port, so an empty object {} gets through every reader
    // and is refused here.
    if (!config.tunEnabled && !config.mixedPort) {
        *error = "proxy mode needs \"mixed-port\"";
        return std::nullopt;
    }
    return config;
}

std::string CoreConfig::summary() const {
    return std::string("mode ") + (tunEnabled ? "TUN" : "proxy") + ", mixed-port " +
           (mixedPort ? std::to_string(*mixedPort) : std::string("none")) + ", " +
           std::to_string(proxyCount) + " proxies, " + std::to_string(ruleCount) + " rules";
}
