// A stand-in for the core program in the Windows layer's tests. On start it writes, to
// "%USERPROFILE%\core-start.txt", what it received: the three variables, how it was asked to
// show its window and how many processes share its console. It then waits (at most a minute)
// until Ctrl+C, after which it appends "stopped by Ctrl+C" and exits with code 0. With
// NUVRO_TEST_CORE_IGNORE_CTRL_C set it ignores Ctrl+C and only ends when it is killed.

#include "platform/windows/win32/win32_text.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <string>

namespace {

std::atomic<bool> stopRequested{false};

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT) {
        stopRequested = true;
        return TRUE;
    }
    return FALSE;
}

std::wstring variable(const wchar_t* name) {
    wchar_t value[4096];
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length == 0 || length >= 4096 ? L"" : std::wstring(value, length);
}

}  // namespace

int main() {
    const std::wstring report = variable(L"USERPROFILE") + L"\\core-start.txt";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    DWORD consoleProcesses[8];
    const DWORD sharing = GetConsoleProcessList(consoleProcesses, 8);
    {
        std::ofstream out(report.c_str(), std::ios::binary | std::ios::trunc);
        out << "USERPROFILE=" << Win32Text::toUtf8(variable(L"USERPROFILE")) << "\n"
            << "BRIMSEL_ENCRYPT_PWD=" << Win32Text::toUtf8(variable(L"BRIMSEL_ENCRYPT_PWD")) << "\n"
            << "BRIMSEL_ENCRYPT_PWD_KEY=" << Win32Text::toUtf8(variable(L"BRIMSEL_ENCRYPT_PWD_KEY"))
            << "\n"
            << "flags=" << startup.dwFlags << "\n"
            << "show=" << startup.wShowWindow << "\n"
            << "console processes=" << sharing << "\n";
    }

    if (variable(L"NUVRO_TEST_CORE_IGNORE_CTRL_C").empty()) {
        SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    } else {
        SetConsoleCtrlHandler(nullptr, TRUE);
    }
    for (int waited = 0; waited < 60'000 && !stopRequested; waited += 20) {
        Sleep(20);
    }
    if (!stopRequested) {
        return 1;
    }
    std::ofstream(report.c_str(), std::ios::binary | std::ios::app) << "stopped by Ctrl+C\n";
    return 0;
}
