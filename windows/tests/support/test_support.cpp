/*
 * Gives the Windows tests their shared tools: capturing log lines, temporary folders, and
 * starting, finding, watching and ending processes. Objects that hold something release it in
 * their destructors, so a test that stops at a failed assertion still cleans up. `LogCapture` and
 * `WatchRecorder` receive data through callbacks that may run on another thread, so they guard
 * their lists with a mutex and hand out copies. The process helpers work with ids and handles from
 * the system and do not depend on the code under test.
 */
#include "support/test_support.h"

#include "platform/windows/win32/win32_log.h"

#include <tlhelp32.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

LogCapture::LogCapture() {
    // The sink captures `this`, so it has to be detached before the object goes; the destructor
    // does that. It sets no sink at all, so an outer capture does not resume after an inner one
    // ends.
    Win32Log::setSink([this](const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Win32Log::setSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& line) const {
    std::lock_guard lock(mutex_);
    for (const std::string& logged : lines_) {
        // The whole line has to match, not a part of it.
        if (logged == line) {
            return true;
        }
    }
    return false;
}

TempFolder::TempFolder() {
    static int counter = 0;
    // The process id keeps test programs that run at the same time apart, the counter keeps
    // folders within one program apart: process 1234 gets "nuvro test 1234-1", then "nuvro test
    // 1234-2".
    path_ = std::filesystem::temp_directory_path() /
            (L"nuvro test " + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(++counter));
    // Process ids are reused, so an earlier run may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw for a file still in use, which in a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path binDirectory() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

std::filesystem::path installTestCore(const std::filesystem::path& folder,
                                      const std::wstring& imageName) {
    const std::filesystem::path target = folder / imageName;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(binDirectory() / L"nuvro_test_core.exe", target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

std::vector<DWORD> processIdsNamed(const std::wstring& imageName) {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the size is set first.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        // The comparison is case-sensitive, unlike Windows file names.
        if (imageName == entry.szExeFile) {
            ids.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

void killAllNamed(const std::vector<std::wstring>& imageNames) {
    for (const std::wstring& name : imageNames) {
        for (const DWORD pid : processIdsNamed(name)) {
            if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                TerminateProcess(process, 1);
                // TerminateProcess returns before the process is gone. Waiting up to five seconds
                // lets its executable be deleted or replaced afterwards; this needs the
                // SYNCHRONIZE right.
                WaitForSingleObject(process, 5000);
                CloseHandle(process);
            }
        }
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::map<std::string, std::string> waitForCoreReport(const std::filesystem::path& profile) {
    const std::filesystem::path report = profile / L"core-start.txt";
    // Polls every 50 ms for up to 30 seconds. On a timeout the lines read so far are still parsed,
    // so a caller sees missing names rather than an error.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string content;
    // The last line the core writes on start is "console processes=...".
    while ((content = readFile(report)).find("console processes=") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::map<std::string, std::string> values;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value may contain more of them: "A=b=c" gives "A" and
        // "b=c". Lines without one are skipped.
        const size_t separator = line.find('=');
        if (separator != std::string::npos) {
            values[line.substr(0, separator)] = line.substr(separator + 1);
        }
    }
    return values;
}

// The open handle keeps the process object alive, so waiting works even after the process ended.
// It is null when the process could not be opened, which `valid` tells.
ProcessWatch::ProcessWatch(DWORD pid)
    : handle_(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {}

ProcessWatch::~ProcessWatch() {
    if (handle_) {
        CloseHandle(handle_);
    }
}

bool ProcessWatch::running() const {
    // A wait of zero milliseconds only polls. With a null handle the wait fails, which counts as
    // not running.
    return WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

bool ProcessWatch::waitForExit(DWORD milliseconds) const {
    return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
}

TimedStop timedStopConnect() {
    const auto started = std::chrono::steady_clock::now();
    const bool answer = WindowsConnectUtils::stopConnect();
    return {answer, std::chrono::steady_clock::now() - started};
}

WatchRecorder::WatchRecorder(std::chrono::milliseconds interval)
    : thread_([this, interval](std::stop_token stop) {
          // The recorder's destructor requests a stop through this token and then joins, so
          // `checkProcess` has to return on a stop request or the destructor blocks.
          WindowsConnectUtils::checkProcess(
              [this](bool alive) {
                  std::lock_guard lock(mutex_);
                  reports_.push_back(alive);
              },
              stop, interval);
      }) {}

std::vector<bool> WatchRecorder::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}
