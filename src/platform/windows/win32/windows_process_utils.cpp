/*
 * Finds the core by walking the whole WMI process list and ends processes by id. killProcessByName
 * joins the two: with no core running, the lookup's -1 is passed on and ignored.
 */
#include "platform/windows/win32/windows_process_utils.h"

#include "platform/windows/win32/windows_wmi_utils.h"

#include <windows.h>

int64_t WindowsProcessUtils::getProcessId() {
    int64_t result = -1;
    WindowsWmiUtils::query(L"select * from Win32_Process", [&](const WmiObject& object) {
        if (object.text(L"name") == kCoreImageName) {
            if (const auto pid = object.int32(L"processId")) {
                // Going through uint32_t keeps large ids positive: a signed -2 becomes 4294967294
                // and cannot be mistaken for "none".
                result = static_cast<uint32_t>(*pid);
            }
        }
    });
    return result;
}

void WindowsProcessUtils::killProcessByProcessId(int64_t pid) {
    if (pid < 0) {
        return;
    }
    constexpr DWORD access = PROCESS_TERMINATE | PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION |
                             PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION;
    const HANDLE process = OpenProcess(access, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        return;
    }
    // This only starts the termination; the process may still exist when the call returns.
    TerminateProcess(process, 0);
    CloseHandle(process);
}

void WindowsProcessUtils::killProcessByName() {
    killProcessByProcessId(getProcessId());
}
