/*
 * Looks up environment variables and the process id through the Win32 API on Windows and through
 * POSIX calls elsewhere, behind the same three functions. A missing variable gives nothing, and
 * environmentPath treats an empty one the same way.
 */
#include "core_environment.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

namespace {

std::optional<std::wstring> wideVariable(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    // Without a buffer the call returns the size including the terminator, and the second call
    // returns the length without it: "abc" gives 4, then 3.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<wchar_t> buffer(size);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    // If the variable grew between the two calls, the result is the new required size and the
    // buffer is unusable.
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    return std::wstring(buffer.data(), length);
}

}  // namespace

std::optional<std::string> environmentText(const char* name) {
    const auto wide = wideVariable(name);
    if (!wide) {
        return std::nullopt;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
    // Built from the wide text directly, as a narrow string would be read in the system's code
    // page and could lose characters.
    const auto wide = wideVariable(name);
    if (!wide || wide->empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(*wide);
}

long currentProcessId() {
    return static_cast<long>(GetCurrentProcessId());
}

#else
#include <unistd.h>

#include <cstdlib>

std::optional<std::string> environmentText(const char* name) {
    const char* value = std::getenv(name);
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
    const auto text = environmentText(name);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(*text);
}

long currentProcessId() {
    return static_cast<long>(getpid());
}

#endif
