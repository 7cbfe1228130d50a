#pragma once

#include "platform/linux/linux_process_utils.h"

class CoreWatch;

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

// Starting and stopping the core process.
class LinuxConnectUtils {
public:
    // How long a core has to end by itself after the interrupt before it is killed.
    static constexpr std::chrono::milliseconds kStopGrace{2000};

    // Starts the core at `exePath` in a session of its own, without arguments, with the client's
    // environment plus "USERPROFILE" = `profileDirPath` (its configuration lies below it),
    // "BRIMSEL_ENCRYPT_PWD" = "TRUE" and "BRIMSEL_ENCRYPT_PWD_KEY" = `passwordKey`. Its standard
    // streams go to /dev/null; it writes its own log. True when the process was created.
    static bool connect(const QString& profileDirPath, const QString& exePath,
                        const QString& passwordKey);

    // Asks the running core to end (SIGINT), waits up to the grace for it, then kills it; a core
    // that is not found, or a process list that cannot be read, leaves nothing to stop. Blocks:
    // run it on a worker.
    static void stopCore(
        const std::function<ProcessLookup()>& lookup = &LinuxProcessUtils::getProcessId);

    // Watches the core from now on (CoreWatch), logging each report; when the core is found gone
    // while the client does not count as unconnected, runs `onCoreGone` on the UI thread. One
    // watch runs at a time: a new one ends the one before.
    static void monitorDerirezeExe(std::function<void()> onCoreGone);
    // Ends the watch before its core is stopped: its look after the stop, made while a new
    // connect is still starting its core, would take that connect for ended.
    static void endWatch();

private:
    static QPointer<CoreWatch>& currentWatch();
};
