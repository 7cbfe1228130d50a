#pragma once

#include <QString>

// One look through the process list.
struct ProcessLookup {
    // The list could not be read at all; `error` says why and `pid` means nothing.
    bool failed = false;
    QString error;
    // The process found, or -1 when none runs.
    qint64 pid = -1;
};

// The core is never held by a process id or handle between operations: every operation finds it
// again by its executable. Only a process of this user running this installation's core counts,
// so a core of another installation or another user is never watched or ended.
class LinuxProcessUtils {
public:
    static constexpr const char* kProcRoot = "/proc";

    // The last process, in the order the process list gives them, that this user runs and whose
    // executable is the file `executablePath` (after links are resolved; letter case counts). A
    // core whose file was replaced while it ran still counts. Processes this user may not
    // inspect are passed over.
    static ProcessLookup findProcess(const QString& executablePath,
                                     const QString& procRoot = QString::fromLatin1(kProcRoot));
    // Whether `pid` is still such a process; guards signals against a process id that was
    // handed on to another program.
    static bool isProcessOf(qint64 pid, const QString& executablePath,
                            const QString& procRoot = QString::fromLatin1(kProcRoot));

    // This installation's core (PathConstant::windowsExeFilePath).
    static ProcessLookup getProcessId();
    static bool isCore(qint64 pid);
    // Ends `pid` at once (SIGKILL) if it is still the core; -1 or a process that is gone does
    // nothing.
    static void killProcessByProcessId(qint64 pid);
    // Ends the core if one runs, for example one left over from an earlier run of the client.
    static void killProcessByName();
};
