#pragma once

#include <optional>
#include <string>
#include <string_view>

// The current user's data protection: bytes that only this Windows account can read back.
class WindowsDataProtection {
public:
    // The protected form of `plain`; absent when the system refuses.
    static std::optional<std::string> protect(std::string_view plain);
    // The bytes behind a protected form; absent for anything that is not an intact protected
    // form of this user (tampered, truncated, another user's, or plain data).
    static std::optional<std::string> unprotect(std::string_view protectedBytes);
};
