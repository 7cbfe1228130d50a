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
// again by the base name of its executable.
class LinuxProcessUtils {
public:
    static constexpr const char* kProcRoot = "/proc";

    // The last process, in the order the process list gives them, whose executable's base name
    // equals `executableName` exactly (letter case counts). A core whose file was replaced while
    // it ran still counts. Processes this user may not inspect are passed over.
    static ProcessLookup findProcess(const QString& executableName,
                                     const QString& procRoot = QString::fromLatin1(kProcRoot));
    // Whether `pid` still runs an executable of that base name; guards signals against a
    // process id that was handed on to another program.
    static bool isProcessNamed(qint64 pid, const QString& executableName,
                               const QString& procRoot = QString::fromLatin1(kProcRoot));

    // The core of this platform (PathConstant::coreExecutableName).
    static ProcessLookup getProcessId();
    // Ends `pid` at once (SIGKILL) if it is still the core; -1 or a process that is gone does
    // nothing.
    static void killProcessByProcessId(qint64 pid);
    // Ends the core if one runs, for example one left over from an earlier run of the client.
    static void killProcessByName();
};
