/*
 * Builds a netsh command for the adapter's DNS address and launches it without waiting. A true
 * result therefore says that netsh started, not that the address was set.
 */
#include "platform/windows/win32/windows_dns_utils.h"

#include "platform/windows/win32/win32_text.h"
#include "platform/windows/win32/windows_create_process_utils.h"

#include <windows.h>

std::wstring WindowsDnsUtils::dnsCommandLine() {
    wchar_t systemDir[MAX_PATH];
    const UINT length = GetSystemDirectoryW(systemDir, MAX_PATH);
    // The returned length leaves out the terminating null.
    const std::wstring netsh = std::wstring(systemDir, length) + L"\\netsh.exe";
    return Win32Text::quoteArgument(netsh) +
           L" interface ip set dns name=\"nuvro\" source=static addr=" + kTunDns +
           L" register=primary";
}

bool WindowsDnsUtils::setDns() {
    return WindowsCreateProcessUtils::startInNewConsole(dnsCommandLine(), SW_HIDE,
                                                        "setDNS错误码---------------");
}
