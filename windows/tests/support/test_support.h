#pragma once

#include "platform/windows/win32/windows_connect_utils.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Collects the lines that the Win32 layer logs while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& line) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A fresh folder (its name has a blank, as many install folders do) in the Wine user's temp
// folder, removed with its content at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder of the running test program, where the DLLs and the test core lie too.
std::filesystem::path binDirectory();

// The test core copied into `folder` under `imageName`; gives the copy's path.
std::filesystem::path installTestCore(const std::filesystem::path& folder,
                                      const std::wstring& imageName);

// Ids of the processes with exactly this image name, in the system's enumeration order
// (Toolhelp, independent of the WMI lookup under test).
std::vector<DWORD> processIdsNamed(const std::wstring& imageName);

// Ends every process with one of these image names; tests use it to leave nothing behind.
void killAllNamed(const std::vector<std::wstring>& imageNames);

// Reads a text file; "" when it is missing.
std::string readFile(const std::filesystem::path& path);

// The lines of "core-start.txt" in `profile` as name=value pairs; waits up to 10 seconds for
// the started core to write it.
std::map<std::string, std::string> waitForCoreReport(const std::filesystem::path& profile);

// A handle that watches one process (to wait for it and read its exit code).
class ProcessWatch {
public:
    explicit ProcessWatch(DWORD pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    bool valid() const { return handle_ != nullptr; }
    bool running() const;
    // Waits for the end; true when it ended within `milliseconds`.
    bool waitForExit(DWORD milliseconds) const;

private:
    HANDLE handle_;
};

// `WindowsConnectUtils::stopConnect` with its answer and how long it took.
struct TimedStop {
    bool answer;
    std::chrono::steady_clock::duration took;
};
TimedStop timedStopConnect();

// The core watch running on its own thread, keeping what it reports.
class WatchRecorder {
public:
    explicit WatchRecorder(
        std::chrono::milliseconds interval = WindowsConnectUtils::kWatchInterval);

    // Waits until the watch has ended by itself.
    void join() { thread_.join(); }
    std::vector<bool> reports() const;

private:
    mutable std::mutex mutex_;
    std::vector<bool> reports_;
    std::jthread thread_;  // last, so it starts after what it writes to
};
