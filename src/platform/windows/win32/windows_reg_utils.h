#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The current user's system proxy and the client's URL scheme in the registry.
class WindowsRegUtils {
public:
    static constexpr const wchar_t* kInternetSettingsPath =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

    // Points the system proxy at `address` ("127.0.0.1:<port>"); an empty address switches it
    // off and empties "ProxyServer".
    static void useProxy(const std::wstring& address);
    // Switches the system proxy off and leaves "ProxyServer" as it is.
    static void cancelProxy();

    // "ProxyEnable" (REG_DWORD) and "ProxyServer" (REG_SZ, with its terminating null) below an
    // existing key. A key that cannot be opened writes nothing; a write logs "设置注册表成功".
    static void setIntValue(HKEY root, const std::wstring& path, uint32_t value);
    static void setStringValue(HKEY root, const std::wstring& path, const std::wstring& text);

    // Registers `scheme` for the current user so that opening "<scheme>:..." starts
    // `executablePath` with the URL as its one argument. False when a key cannot be written.
    static bool registerUrlScheme(const std::wstring& scheme, const std::wstring& executablePath);
};
