#pragma once

#include <windows.h>

#include <string>

// Starts a command line in a console of its own and lets it run: neither the process nor its
// thread handle is kept.
class WindowsCreateProcessUtils {
public:
    // `showWindow` is the SW_* value for the new console's window (SW_HIDE keeps it unseen).
    // On failure logs "错误码---------------" and the system error code.
    static bool createProcess(const std::wstring& commandLine, WORD showWindow);

    // The same start with the failure line of the caller's choosing and, when given, an
    // environment block of the child's own (UTF-16 "NAME=value" entries, each ending in a null,
    // the block in one more); without one the child inherits the client's environment.
    static bool startInNewConsole(const std::wstring& commandLine, WORD showWindow,
                                  const std::string& failurePrefix,
                                  const std::wstring* environmentBlock = nullptr);
};
