/*
 * Encrypts and decrypts bytes through DPAPI. Both directions share one helper that wraps the
 * input, makes the system call and copies the output into a string; a failed call becomes an
 * absent result.
 */
#include "platform/windows/win32/windows_data_protection.h"

#include <windows.h>

#include <dpapi.h>

namespace {

std::optional<std::string> run(std::string_view input, bool protect) {
    DATA_BLOB in{static_cast<DWORD>(input.size()),
                 reinterpret_cast<BYTE*>(const_cast<char*>(input.data()))};
    DATA_BLOB out{};
    // With UI forbidden, a call that would need a prompt fails instead of waiting for the user.
    const BOOL done = protect ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr,
                                                 CRYPTPROTECT_UI_FORBIDDEN, &out)
                              : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr,
                                                   CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!done) {
        return std::nullopt;
    }
    std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The system allocated this buffer and the caller must free it. It is wiped first because
    // after unprotecting it holds the plain bytes.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

}  // namespace

std::optional<std::string> WindowsDataProtection::protect(std::string_view plain) {
    return run(plain, true);
}

std::optional<std::string> WindowsDataProtection::unprotect(std::string_view protectedBytes) {
    return run(protectedBytes, false);
}
