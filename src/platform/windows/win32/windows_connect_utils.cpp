#include "platform/windows/win32/windows_connect_utils.h"

#include "platform/windows/win32/win32_log.h"
#include "platform/windows/win32/win32_text.h"
#include "platform/windows/win32/windows_create_process_utils.h"
#include "platform/windows/win32/windows_environment_block.h"
#include "platform/windows/win32/windows_process_utils.h"
#include "platform/windows/win32/windows_reg_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using NativeSendCtrlC = bool (*)(int32_t);

// Opened once, on first use, from the client's own folder only (never from the current folder
// or PATH, where another file of that name could lie).
NativeSendCtrlC nativeSendCtrlC() {
    static const NativeSendCtrlC function = []() -> NativeSendCtrlC {
        const HMODULE library =
            LoadLibraryExW(L"libNativeSendCtrlC.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
        if (!library) {
            Win32Log::write("load libNativeSendCtrlC.dll failed---" +
                            std::to_string(GetLastError()) + " ");
            return nullptr;
        }
        return reinterpret_cast<NativeSendCtrlC>(
            reinterpret_cast<void*>(GetProcAddress(library, "native_send_ctrl_c")));
    }();
    return function;
}

std::string text(BOOL value) {
    return value ? "true" : "false";
}

// The core's id, or -1 when it is not found or the process list cannot be read (logged).
int64_t findCore() {
    try {
        return WindowsProcessUtils::getProcessId();
    } catch (const WmiError& error) {
        Win32Log::write(error.what());
        return -1;
    }
}

}  // namespace

CoreStop CoreStop::sendCtrlC() {
    const NativeSendCtrlC send = nativeSendCtrlC();
    const int64_t pid = findCore();
    const HANDLE process =
        pid < 0 ? nullptr
                : OpenProcess(PROCESS_TERMINATE | PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION |
                                  PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                              FALSE, static_cast<DWORD>(pid));

    Win32Log::write("开始发送ctrlC");
    BOOL result = FreeConsole();
    Win32Log::write("FreeConsole---" + text(result) + " ");
    result = SetConsoleCtrlHandler(nullptr, TRUE);
    Win32Log::write("SetConsoleCtrlHandler---" + text(result) + " ");
    // -1 would be ATTACH_PARENT_PROCESS: without a core there is no console to attach to.
    if (pid >= 0 && AttachConsole(static_cast<DWORD>(pid))) {
        Win32Log::write("AttachConsole---true ");
        const bool sent = send && send(static_cast<int32_t>(pid));
        Win32Log::write("nativeSendCtrlC---" + text(sent) + " ");
        result = FreeConsole();
        Win32Log::write("FreeConsole2---" + text(result) + " ");
    }
    Win32Log::write("SetConsoleCtrlHandler2---" + text(result) + " ");
    return CoreStop(pid, process);
}

CoreStop::CoreStop(CoreStop&& other) noexcept : pid_(other.pid_), process_(other.process_) {
    other.process_ = nullptr;
}

CoreStop::~CoreStop() {
    if (process_) {
        CloseHandle(process_);
    }
}

void CoreStop::finish() {
    // The Ctrl+C has long been delivered: stop ignoring it again. The flag is inherited, and a
    // core started later with it set would never see the Ctrl+C of its own stop.
    SetConsoleCtrlHandler(nullptr, FALSE);
    if (process_) {
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process_, &exitCode) && exitCode == STILL_ACTIVE) {
            TerminateProcess(process_, 0);
        }
        CloseHandle(process_);
        process_ = nullptr;
    }
    WindowsRegUtils::cancelProxy();
}

std::wstring WindowsConnectUtils::coreCommandLine(const std::wstring& executablePath) {
    return Win32Text::quoteArgument(executablePath);
}

bool WindowsConnectUtils::connect(const std::wstring& assetsDir, const std::wstring& commandLine,
                                  const std::wstring& encryptKey) {
    // The variables go into the child's environment only: the client's own USERPROFILE must
    // keep pointing at the user's profile for everything else it starts.
    const std::wstring environment = WindowsEnvironmentBlock::withOverrides({
        {L"USERPROFILE", assetsDir},
        {L"BRIMSEL_ENCRYPT_PWD", L"TRUE"},
        {L"BRIMSEL_ENCRYPT_PWD_KEY", encryptKey},
    });
    Win32Log::write("cmd----" + Win32Text::toUtf8(commandLine));
    return WindowsCreateProcessUtils::startInNewConsole(
        commandLine, SW_HIDE, "bool connect:错误码---------------", &environment);
}

bool WindowsConnectUtils::stopConnect() {
    CoreStop stop = CoreStop::sendCtrlC();
    std::this_thread::sleep_for(kStopGrace);
    stop.finish();
    return true;
}

void WindowsConnectUtils::checkProcess(const std::function<void(bool)>& send, std::stop_token stop,
                                       std::chrono::milliseconds interval) {
    std::mutex mutex;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        std::optional<bool> alive;
        try {
            alive = WindowsProcessUtils::getProcessId() != -1;
        } catch (const WmiError& error) {
            Win32Log::write(error.what());
        }
        if (alive) {
            send(*alive);
            if (!*alive) {
                return;
            }
        }
        std::unique_lock lock(mutex);
        wake.wait_for(lock, stop, interval, [] { return false; });
    }
}
