/*
 * Finds, starts and waits for the client program, with one implementation for Windows and one
 * built on /proc and posix_spawn. Processes are recognized by the full path of their executable,
 * so a copy running from another folder does not count. waitUntilEnded polls isRunning until no
 * such process is left or the time is up.
 */
#include "client_program.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <tlhelp32.h>

#include <cwctype>
#include <vector>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

// Windows paths ignore letter case, so both sides are lowered before they are compared.
std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return text;
}

std::wstring imagePath(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        return {};
    }
    // 32768 characters is about the longest path Windows allows, so no retry with a larger buffer
    // is needed.
    std::vector<wchar_t> buffer(32768);
    DWORD length = static_cast<DWORD>(buffer.size());
    const BOOL ok = QueryFullProcessImageNameW(process, 0, buffer.data(), &length);
    CloseHandle(process);
    return ok ? std::wstring(buffer.data(), length) : std::wstring();
}

bool isRunning(const fs::path& executable) {
    const std::wstring wanted = lowered(executable.wstring());
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return false;
    }
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        // The snapshot entry holds only a file name, so the full path is asked for by process id.
        // Processes that cannot be opened give an empty path and are passed over.
        const std::wstring image = imagePath(entry.th32ProcessID);
        found = !image.empty() && lowered(image) == wanted;
    }
    CloseHandle(snapshot);
    return found;
}

#else

bool isRunning(const fs::path& executable) {
    // The kernel reports absolute paths with links resolved, so `executable` must have that form
    // to match.
    const std::string wanted = executable.string();
    std::error_code error;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code unreadable;
        std::string image = fs::read_symlink(process.path() / "exe", unreadable).string();
        // A program whose file was replaced while it ran still runs the old one.
        const std::string deleted = " (deleted)";
        // Cuts the ten characters that Linux appends: "/opt/app/nuvro (deleted)" becomes
        // "/opt/app/nuvro".
        if (image.size() > deleted.size() &&
            image.compare(image.size() - deleted.size(), deleted.size(), deleted) == 0) {
            image.resize(image.size() - deleted.size());
        }
        if (!unreadable && image == wanted) {
            return true;
        }
    }
    return false;
}

#endif

}  // namespace

fs::path ClientProgram::executableIn(const fs::path& folder) {
#ifdef _WIN32
    return folder / "nuvro.exe";
#else
    return folder / "nuvro";
#endif
}

// Looks at least once, even with a limit of zero. The deadline is tested between polls, so with
// 250 ms a program that keeps running is given up at about 300 ms.
bool ClientProgram::waitUntilEnded(const fs::path& executable, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (isRunning(executable)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool ClientProgram::start(const fs::path& executable, std::string* error) {
#ifdef _WIN32
    std::wstring commandLine = L"\"" + executable.wstring() + L"\"";
    // CreateProcessW may modify the command line, so it gets a writable, null-terminated copy. The
    // quotes keep a path with spaces together as one argument.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    const std::wstring folder = executable.parent_path().wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(executable.wstring().c_str(), buffer.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, folder.c_str(), &startup, &process)) {
        *error = "error " + std::to_string(GetLastError());
        return false;
    }
    // Closing the handles does not end the new process; it only gives up this program's hold on
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
#else
    const std::string program = executable.string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own detaches the client from the updater's terminal, so closing that does
    // not hang it up.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Takes effect before the program is loaded, so a relative `executable` would be looked up
    // from the new folder.
    posix_spawn_file_actions_addchdir_np(&actions, executable.parent_path().c_str());
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself and does not report through errno.
    if (failed != 0) {
        *error = std::strerror(failed);
        return false;
    }
    return true;
#endif
}

fs::path ClientProgram::ownExecutable() {
#ifdef _WIN32
    std::vector<wchar_t> buffer(32768);
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    return fs::path(std::wstring(buffer.data(), length));
#else
    // On failure the path comes back empty and the error code is dropped.
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
#endif
}
