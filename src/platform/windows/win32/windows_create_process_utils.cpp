/*
 * Starts a command line as a new process with a console of its own and returns without waiting for
 * it to end. createProcess is the short form of startInNewConsole, with a fixed failure prefix and
 * no environment block.
 */
#include "platform/windows/win32/windows_create_process_utils.h"

#include "platform/windows/win32/win32_log.h"

#include <vector>

bool WindowsCreateProcessUtils::createProcess(const std::wstring& commandLine, WORD showWindow) {
    return startInNewConsole(commandLine, showWindow, "错误码---------------");
}

bool WindowsCreateProcessUtils::startInNewConsole(const std::wstring& commandLine, WORD showWindow,
                                                  const std::string& failurePrefix,
                                                  const std::wstring* environmentBlock) {
    STARTUPINFOW startupInfo{};
    startupInfo.cb = sizeof startupInfo;
    // wShowWindow is ignored unless this flag is set.
    startupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = showWindow;
    PROCESS_INFORMATION processInfo{};

    // CreateProcessW may write into the command line, so it gets a copy of its own.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');

    DWORD flags = CREATE_NEW_CONSOLE;
    void* environment = nullptr;
    if (environmentBlock) {
        // Without this flag the block would be read as ANSI text.
        flags |= CREATE_UNICODE_ENVIRONMENT;
        environment = const_cast<wchar_t*>(environmentBlock->c_str());
    }
    // With no application name given, the program is taken from the first word of the command
    // line, so a path with blanks must arrive quoted.
    const BOOL created = CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, flags,
                                        environment, nullptr, &startupInfo, &processInfo);
    if (!created) {
        Win32Log::write(failurePrefix + std::to_string(GetLastError()));
    }
    // Closing the handles does not end the child. After a failed start both are still null.
    if (processInfo.hProcess) {
        CloseHandle(processInfo.hProcess);
    }
    if (processInfo.hThread) {
        CloseHandle(processInfo.hThread);
    }
    return created != FALSE;
}
