// libNativeSendCtrlC.dll: raises Ctrl+C on the console the calling process is attached to.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

// Whether `pid` shares the caller's console; a Ctrl+C meant for it must not reach another.
bool sharesConsole(DWORD pid) {
    std::vector<DWORD> processes(64);
    for (;;) {
        const DWORD count =
            GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size()));
        if (count == 0) {
            return false;
        }
        if (count <= processes.size()) {
            processes.resize(count);
            break;
        }
        processes.resize(count);
    }
    for (const DWORD attached : processes) {
        if (attached == pid) {
            return true;
        }
    }
    return false;
}

}  // namespace

// `pid` is the process whose console the caller attached to. True when the Ctrl+C was raised.
extern "C" __declspec(dllexport) bool native_send_ctrl_c(int32_t pid) {
    if (!sharesConsole(static_cast<DWORD>(pid))) {
        return false;
    }
    // Group 0: every process attached to this console, the target among them.
    return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE;
}
