#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

// A stop of the core in two halves, so that the caller chooses how to spend the grace between
// them (the client waits on a timer; workers and tests sleep).
class CoreStop {
public:
    // The polite half: finds the core and raises Ctrl+C on its console through
    // libNativeSendCtrlC.dll, with the client ignoring that Ctrl+C itself. Logs every step.
    static CoreStop sendCtrlC();

    CoreStop(CoreStop&& other) noexcept;
    CoreStop& operator=(CoreStop&&) = delete;
    ~CoreStop();

    // The forced half: ends the core if it still runs, then switches the system proxy off (also
    // when no core was found). The client handles Ctrl+C normally again from here on.
    void finish();

    // The core's process id, -1 when none was found.
    int64_t pid() const { return pid_; }

private:
    CoreStop(int64_t pid, HANDLE process) : pid_(pid), process_(process) {}

    int64_t pid_;
    // Held across the grace so that the forced end reaches the same process even if the core
    // has exited and its id has been given to another one meanwhile.
    HANDLE process_;
};

// Start, stop and watch of the core program.
class WindowsConnectUtils {
public:
    static constexpr std::chrono::seconds kStopGrace{2};
    static constexpr std::chrono::seconds kWatchInterval{2};

    // The core's command line: its path alone, quoted.
    static std::wstring coreCommandLine(const std::wstring& executablePath);

    // Starts the core hidden in a console of its own, with "USERPROFILE" = `assetsDir` (the core
    // finds .config\nuvro\config.yaml below it), "BRIMSEL_ENCRYPT_PWD" = "TRUE" and
    // "BRIMSEL_ENCRYPT_PWD_KEY" = `encryptKey` in its environment. True when it was created.
    static bool connect(const std::wstring& assetsDir, const std::wstring& commandLine,
                        const std::wstring& encryptKey);

    // A whole stop, blocking the calling thread for the grace. Always true.
    static bool stopConnect();

    // Reports whether the core runs: at once, then every `interval`, until it reports false or
    // `stop` is requested. A check whose process query fails is logged and not reported; the
    // next one follows after the interval.
    static void checkProcess(const std::function<void(bool)>& send, std::stop_token stop,
                             std::chrono::milliseconds interval = kWatchInterval);
};
