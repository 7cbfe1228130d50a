#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// A fuzz target is one function over the input bytes that must never crash, hang or trip a
// sanitizer, whatever the bytes. In the libFuzzer build (NUVRO_LIBFUZZER) each target is the
// entry point of a program of its own; in the test build it registers itself by name, and a
// test replays its seed corpus through it.
using FuzzFunction = void (*)(const std::uint8_t* data, std::size_t size);

std::map<std::string, FuzzFunction>& fuzzTargets();
bool registerFuzzTarget(const char* name, FuzzFunction function);

// The setting every target runs in: an application object, and the client's paths, settings
// file and platform seam in a private temporary folder. Made once per process.
void prepareFuzzEnvironment();

#ifdef NUVRO_LIBFUZZER
#define NUVRO_FUZZ_TARGET(name)                                                         \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size);                \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                \
        prepareFuzzEnvironment();                                                       \
        return 0;                                                                       \
    }                                                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        fuzz_##name(data, size);                                                        \
        return 0;                                                                       \
    }                                                                                   \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define NUVRO_FUZZ_TARGET(name)                                          \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size); \
    [[maybe_unused]] static const bool fuzz_registered_##name =          \
        registerFuzzTarget(#name, &fuzz_##name);                         \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
