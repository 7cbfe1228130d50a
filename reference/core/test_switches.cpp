/*
 * Reads the test switches from the environment, leaving a numeric one off when its variable is
 * unset or malformed.
 */
#include "test_switches.h"

#include "core_environment.h"

#include <charconv>
#include <string>

namespace {

std::optional<int> number(const char* name) {
    const auto text = environmentText(name);
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The number must fill the whole text: "5" gives 5, while "5s" or a value too large for int
    // gives nullopt.
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TestSwitches TestSwitches::fromEnvironment() {
    TestSwitches switches;
    switches.exitCode = number("NUVRO_CORE_TEST_EXIT_CODE");
    switches.crashAfterMs = number("NUVRO_CORE_TEST_CRASH_AFTER_MS");
    switches.ignoreInterrupt = environmentText("NUVRO_CORE_TEST_IGNORE_SIGINT") == "1";
    return switches;
}
