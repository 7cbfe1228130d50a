/*
 * Writes the proxy settings and the URL scheme to the registry. The proxy setters go through a
 * helper that opens only existing keys and tells the caller nothing about failure. The scheme goes
 * through one that creates missing keys and returns success. Both helpers close their key before
 * returning.
 */
#include "platform/windows/win32/windows_reg_utils.h"

#include "platform/windows/win32/win32_log.h"
#include "platform/windows/win32/win32_text.h"

namespace {

// Opens an existing key for writing and writes one value; silent when the key is missing.
void setValue(HKEY root, const std::wstring& path, const wchar_t* name, DWORD type,
              const void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return;
    }
    if (RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS) {
        Win32Log::write("设置注册表成功");
    }
    RegCloseKey(key);
}

// The registry wants bytes, with the terminating null included: "abc" takes (3 + 1) * 2 = 8.
DWORD textSize(const std::wstring& text) {
    return static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
}

bool writeText(HKEY key, const wchar_t* name, const std::wstring& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          textSize(text)) == ERROR_SUCCESS;
}

// Creates (or opens) `path` below `root` and writes one text value into it.
bool createWithText(HKEY root, const std::wstring& path, const wchar_t* name,
                    const std::wstring& text) {
    HKEY key = nullptr;
    // Missing parent keys are created as well, so a deep path such as shell\open\command needs one
    // call. The handle asks for no more than the right to set values.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    const bool written = writeText(key, name, text);
    RegCloseKey(key);
    return written;
}

}  // namespace

void WindowsRegUtils::useProxy(const std::wstring& address) {
    // "ProxyEnable" is 1 for any non-empty address and 0 for an empty one; the text is then
    // written in both cases.
    setIntValue(HKEY_CURRENT_USER, kInternetSettingsPath, address.empty() ? 0 : 1);
    setStringValue(HKEY_CURRENT_USER, kInternetSettingsPath, address);
}

void WindowsRegUtils::cancelProxy() {
    setIntValue(HKEY_CURRENT_USER, kInternetSettingsPath, 0);
}

void WindowsRegUtils::setIntValue(HKEY root, const std::wstring& path, uint32_t value) {
    // The write takes a pointer and a size, so the value needs a variable of exactly the REG_DWORD
    // width.
    const DWORD data = value;
    setValue(root, path, L"ProxyEnable", REG_DWORD, &data, sizeof data);
}

void WindowsRegUtils::setStringValue(HKEY root, const std::wstring& path,
                                     const std::wstring& text) {
    setValue(root, path, L"ProxyServer", REG_SZ, text.c_str(), textSize(text));
}

bool WindowsRegUtils::registerUrlScheme(const std::wstring& scheme,
                                        const std::wstring& executablePath) {
    const std::wstring schemeKey = L"Software\\Classes\\" + scheme;
    // The shell puts the URL in place of %1. The quotes around it keep a URL with blanks together
    // as one argument.
    const std::wstring command = Win32Text::quoteArgument(executablePath) + L" \"%1\"";
    // The "URL Protocol" value marks the key as a URL scheme by being present, so its text is
    // empty. The null name below addresses the command key's default value. If the first write
    // fails, the second is not tried.
    return createWithText(HKEY_CURRENT_USER, schemeKey, L"URL Protocol", L"") &&
           createWithText(HKEY_CURRENT_USER, schemeKey + L"\\shell\\open\\command", nullptr,
                          command);
}
