#pragma once

#include <optional>

// Misbehaviours that tests ask of the core through its environment:
//   NUVRO_CORE_TEST_EXIT_CODE=<n>        exit with code n right after start
//   NUVRO_CORE_TEST_CRASH_AFTER_MS=<ms>  abort once running for ms milliseconds
//   NUVRO_CORE_TEST_IGNORE_SIGINT=1      ignore the console interrupt (SIGINT / Ctrl+C)
struct TestSwitches {
    std::optional<int> exitCode;
    std::optional<int> crashAfterMs;
    bool ignoreInterrupt = false;

    static TestSwitches fromEnvironment();
};
