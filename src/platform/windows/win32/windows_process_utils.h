#pragma once

#include <cstdint>

// The core is known only by its image name; every operation looks it up again.
inline constexpr wchar_t kCoreImageName[] = L"nuvro-core-windows-amd64.exe";

class WindowsProcessUtils {
public:
    // The id of the process whose image name is exactly the core's (letter case counts); the
    // one enumerated last when there are several, -1 when there is none. Throws WmiError.
    static int64_t getProcessId();
    // Ends the process at once (exit code 0). A pid of -1 or a process that is gone is ignored.
    static void killProcessByProcessId(int64_t pid);
    // Ends the core if one runs. Throws WmiError when the process list cannot be read.
    static void killProcessByName();
};
