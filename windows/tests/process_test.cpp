/*
 * Runs a test core as a real process and checks how the client starts, finds, watches and stops
 * it, along with the proxy setting and DNS command that go with it. The fixture installs cores in
 * fresh folders and starts them through WindowsConnectUtils::connect(); the core's own report
 * tells what it received and whether Ctrl+C ended it. Cores are looked up by image name across the
 * system, so tests must not overlap and the fixture clears leftovers before and after each one.
 */
#include "platform/windows/win32/win32_text.h"
#include "platform/windows/win32/windows_connect_utils.h"
#include "platform/windows/win32/windows_create_process_utils.h"
#include "platform/windows/win32/windows_dns_utils.h"
#include "platform/windows/win32/windows_process_utils.h"
#include "platform/windows/win32/windows_reg_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Handed to the core through its environment; the first test checks that it arrives unchanged.
constexpr const wchar_t* kKey = L"qlmwzp2v3c8kbhxo";
constexpr const wchar_t* kOtherCase = L"Nuvro-Core-Windows-Amd64.exe";

DWORD proxyEnable() {
    // Preset to a value that is neither on nor off. If the setting cannot be read, it stays and a
    // comparison with 0 fails.
    DWORD value = ~0u;
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, WindowsRegUtils::kInternetSettingsPath, L"ProxyEnable",
                 RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

bool stoppedByCtrlC(const std::filesystem::path& profile) {
    return readFile(profile / L"core-start.txt").find("stopped by Ctrl+C") != std::string::npos;
}

// Installs the test core as an installed client has its core: <assets>\.config\nuvro\<name>.
class CoreProcesses : public testing::Test {
protected:
    void SetUp() override { killAllNamed({kCoreImageName, kOtherCase}); }
    void TearDown() override {
        // Children inherit this process's environment, so a switch left set would make the next
        // test's core ignore Ctrl+C too.
        SetEnvironmentVariableW(L"NUVRO_TEST_CORE_IGNORE_CTRL_C", nullptr);
        killAllNamed({kCoreImageName, kOtherCase});
    }

    // Starts a core below a fresh assets folder through the client's start; gives the folder.
    std::filesystem::path startCore(const std::wstring& imageName = kCoreImageName) {
        folders_.push_back(std::make_unique<TempFolder>());
        // The space in the folder name makes every start depend on correct quoting of the command
        // line.
        const std::filesystem::path assets = folders_.back()->path() / L"data" / L"app assets";
        const std::filesystem::path exe =
            installTestCore(assets / L".config" / L"nuvro", imageName);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(WindowsConnectUtils::connect(
            assets.wstring(), WindowsConnectUtils::coreCommandLine(exe.wstring()), kKey));
        EXPECT_FALSE(waitForCoreReport(assets).empty()) << "the core did not start";
        return assets;
    }

    // Gives 0 when there is no such process, after recording the failure, so that callers do not
    // read from an empty list.
    DWORD onlyPidNamed(const std::wstring& imageName) {
        const std::vector<DWORD> ids = processIdsNamed(imageName);
        EXPECT_EQ(ids.size(), 1u);
        return ids.empty() ? 0 : ids.front();
    }

    LogCapture log;

private:
    // Keeps the folders until the fixture is destroyed, which comes after TearDown() has killed
    // the cores that run from them.
    std::vector<std::unique_ptr<TempFolder>> folders_;
};

}  // namespace

TEST_F(CoreProcesses, ConnectStartsTheCoreHiddenInItsOwnConsoleWithItsEnvironment) {
    wchar_t ownProfile[MAX_PATH] = {};
    GetEnvironmentVariableW(L"USERPROFILE", ownProfile, MAX_PATH);

    TempFolder root;
    // Unquoted, "<root>\Nuvro app\..." would start "<root>\Nuvro.exe" instead of the core.
    const std::filesystem::path assets = root.path() / L"Nuvro app" / L"data" / L"assets";
    const std::filesystem::path exe =
        installTestCore(assets / L".config" / L"nuvro", kCoreImageName);
    installTestCore(root.path(), L"Nuvro.exe");

    ASSERT_TRUE(WindowsConnectUtils::connect(
        assets.wstring(), WindowsConnectUtils::coreCommandLine(exe.wstring()), kKey));
    const auto report = waitForCoreReport(assets);

    EXPECT_EQ(report.at("USERPROFILE"), assets.string());
    EXPECT_EQ(report.at("BRIMSEL_ENCRYPT_PWD"), "TRUE");
    EXPECT_EQ(report.at("BRIMSEL_ENCRYPT_PWD_KEY"), Win32Text::toUtf8(kKey));
    EXPECT_EQ(report.at("flags"), std::to_string(STARTF_USESHOWWINDOW));
    EXPECT_EQ(report.at("show"), std::to_string(SW_HIDE));
    // The core is alone on its console, so it does not share the test's. A Ctrl+C raised on a
    // console can reach every process attached to it.
    EXPECT_EQ(report.at("console processes"), "1");
    EXPECT_TRUE(processIdsNamed(L"Nuvro.exe").empty());
    EXPECT_TRUE(log.contains("cmd----\"" + exe.string() + "\""));

    // The variables are the child's alone.
    wchar_t profileAfter[MAX_PATH] = {};
    GetEnvironmentVariableW(L"USERPROFILE", profileAfter, MAX_PATH);
    EXPECT_EQ(std::wstring(profileAfter), std::wstring(ownProfile));
    // Asked with no buffer, the call returns the size needed, and 0 when the variable does not
    // exist.
    EXPECT_EQ(GetEnvironmentVariableW(L"BRIMSEL_ENCRYPT_PWD_KEY", nullptr, 0), 0u);

    EXPECT_EQ(WindowsProcessUtils::getProcessId(), onlyPidNamed(kCoreImageName));
}

TEST_F(CoreProcesses, AFailedStartIsLoggedWithTheSystemErrorCode) {
    TempFolder root;
    const std::wstring missing = (root.path() / kCoreImageName).wstring();
    EXPECT_FALSE(WindowsConnectUtils::connect(root.path().wstring(),
                                              WindowsConnectUtils::coreCommandLine(missing), kKey));
    EXPECT_FALSE(
        WindowsCreateProcessUtils::createProcess(Win32Text::quoteArgument(missing), SW_HIDE));

    const std::vector<std::string> lines = log.lines();
    // Two failed starts give three lines, the first of them from connect(). The exact count also
    // shows that neither start logs its error twice.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1],
              "bool connect:错误码---------------" + std::to_string(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(lines[2], "错误码---------------" + std::to_string(ERROR_FILE_NOT_FOUND));
}

TEST_F(CoreProcesses, OfTwoCoresTheLastEnumeratedIsFoundAndOnlyItIsKilled) {
    startCore();
    startCore();
    const std::vector<DWORD> ids = processIdsNamed(kCoreImageName);
    ASSERT_EQ(ids.size(), 2u);

    const int64_t found = WindowsProcessUtils::getProcessId();
    EXPECT_EQ(found, ids.back());

    // Worked out from the process actually found, so the rest of the test holds even if the order
    // check above has failed.
    const DWORD other = ids.front() == found ? ids.back() : ids.front();
    // Both watches are made before the kill, while the two ids still belong to the running cores.
    ProcessWatch foundWatch(static_cast<DWORD>(found));
    ProcessWatch otherWatch(other);
    WindowsProcessUtils::killProcessByProcessId(found);
    EXPECT_TRUE(foundWatch.waitForExit(5000));
    EXPECT_TRUE(otherWatch.running());
}

TEST_F(CoreProcesses, ADifferentlyCasedNameIsNotTheCore) {
    startCore(kOtherCase);
    const DWORD pid = onlyPidNamed(kOtherCase);
    ProcessWatch watch(pid);

    EXPECT_EQ(WindowsProcessUtils::getProcessId(), -1);
    WindowsProcessUtils::killProcessByName();
    // The half second gives a wrong kill time to show; the core must outlast it.
    EXPECT_FALSE(watch.waitForExit(500));
}

TEST_F(CoreProcesses, KillProcessByNameEndsALeftoverCoreAndIgnoresItsAbsence) {
    const auto assets = startCore();
    ProcessWatch watch(onlyPidNamed(kCoreImageName));

    WindowsProcessUtils::killProcessByName();
    EXPECT_TRUE(watch.waitForExit(5000));
    // This way of ending a core is by force: it never gets to record a Ctrl+C.
    EXPECT_FALSE(stoppedByCtrlC(assets));
    EXPECT_EQ(WindowsProcessUtils::getProcessId(), -1);

    // With the core gone, both calls must simply return. -1 is what getProcessId() gives when it
    // finds none, so its answer can be passed on unchecked.
    WindowsProcessUtils::killProcessByName();
    WindowsProcessUtils::killProcessByProcessId(-1);
}

TEST_F(CoreProcesses, StopEndsTheCoreByCtrlCEveryTime) {
    // The client ignores the Ctrl+C it raises; a core started after a stop must still get its own.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Switched on in each round, so that the 0 read after the stop shows that the stop itself
        // turned it off.
        WindowsRegUtils::useProxy(L"127.0.0.1:7890");
        const auto assets = startCore();
        ProcessWatch watch(onlyPidNamed(kCoreImageName));

        const TimedStop stop = timedStopConnect();
        EXPECT_TRUE(stop.answer);

        // A wait of 0 only looks: the core must already be gone when the stop returns.
        EXPECT_TRUE(watch.waitForExit(0));
        EXPECT_TRUE(stoppedByCtrlC(assets));
        // The stop takes at least the whole grace even though this core obeys Ctrl+C. The 3
        // seconds on top leave room for the rest of the work.
        EXPECT_GE(stop.took, WindowsConnectUtils::kStopGrace);
        EXPECT_LT(stop.took, WindowsConnectUtils::kStopGrace + 3s);
        EXPECT_EQ(proxyEnable(), 0u);
        EXPECT_TRUE(log.contains("AttachConsole---true "));
        EXPECT_TRUE(log.contains("nativeSendCtrlC---true "));
    }
}

TEST_F(CoreProcesses, StopKillsACoreThatIgnoresCtrlCAfterTheGrace) {
    // Must be set before the start, since the core gets its copy of the environment then.
    SetEnvironmentVariableW(L"NUVRO_TEST_CORE_IGNORE_CTRL_C", L"1");
    const auto assets = startCore();
    ProcessWatch watch(onlyPidNamed(kCoreImageName));

    const TimedStop stop = timedStopConnect();
    EXPECT_TRUE(stop.answer);

    EXPECT_TRUE(watch.waitForExit(0));
    EXPECT_FALSE(stoppedByCtrlC(assets));
    EXPECT_GE(stop.took, WindowsConnectUtils::kStopGrace);
    EXPECT_LT(stop.took, WindowsConnectUtils::kStopGrace + 3s);
}

TEST_F(CoreProcesses, StopWithoutACoreAttachesNothingAndStillCancelsTheProxy) {
    WindowsRegUtils::useProxy(L"127.0.0.1:7890");
    EXPECT_TRUE(WindowsConnectUtils::stopConnect());
    EXPECT_EQ(proxyEnable(), 0u);

    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "开始发送ctrlC"), lines.end());
    EXPECT_FALSE(log.contains("AttachConsole---true "));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // rfind() from position 0 tests for a prefix, so the result logged after the dashes is
        // left open. The line must appear even when there was no core to signal.
        return line.rfind("SetConsoleCtrlHandler2---", 0) == 0;
    }));
}

TEST_F(CoreProcesses, CtrlCIsRaisedOnlyForAProcessOnTheCallersConsole) {
    const auto assets = startCore();
    const DWORD pid = onlyPidNamed(kCoreImageName);
    const HMODULE library = LoadLibraryW(L"libNativeSendCtrlC.dll");
    ASSERT_NE(library, nullptr);
    const auto send = reinterpret_cast<bool (*)(int32_t)>(
        reinterpret_cast<void*>(GetProcAddress(library, "native_send_ctrl_c")));
    ASSERT_NE(send, nullptr);

    // Not attached to the core's console: nothing is raised.
    EXPECT_FALSE(send(static_cast<int32_t>(pid)));
    // A signal would arrive asynchronously, so the core gets time to record one before its report
    // is read.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(stoppedByCtrlC(assets));
    FreeLibrary(library);
}

TEST_F(CoreProcesses, TheWatchReportsUntilTheCoreIsGone) {
    startCore();
    WatchRecorder watch(100ms);
    // Long enough for more than one report at 100 ms before the kill. Only two are required below,
    // as timing on a busy machine varies.
    std::this_thread::sleep_for(500ms);
    WindowsProcessUtils::killProcessByName();
    // No stop is requested: the watch has to end by itself after reporting that the core is gone.
    watch.join();
    const std::vector<bool> reports = watch.reports();

    ASSERT_GE(reports.size(), 2u);
    EXPECT_TRUE(std::all_of(reports.begin(), reports.end() - 1, [](bool alive) { return alive; }));
    EXPECT_FALSE(reports.back());
}

TEST_F(CoreProcesses, TheWatchOfACoreThatNeverStartedReportsGoneAtOnce) {
    WatchRecorder watch;
    watch.join();
    // Exactly one report, so the first check comes before any waiting and ends the watch.
    EXPECT_EQ(watch.reports(), std::vector<bool>{false});
}

TEST_F(CoreProcesses, TheWatchEndsWhenAskedTo) {
    startCore();
    int reports = 0;
    std::jthread watch([&](std::stop_token stop) {
        WindowsConnectUtils::checkProcess([&](bool) { ++reports; }, stop);
    });
    std::this_thread::sleep_for(300ms);
    watch.request_stop();
    // The counter is a plain int written on the watch's thread; joining first makes it safe to
    // read.
    watch.join();
    // The first report comes at once and the next is not yet due after 300 ms. Being asked to stop
    // must not add another.
    EXPECT_EQ(reports, 1);
}

TEST(DnsCommand, RunsNetshOfTheSystemFolderOnTheCoresAdapter) {
    int count = 0;
    // Splits the line by the usual Windows rules, so the test sees the words netsh would get. The
    // result is one block, copied into strings before LocalFree() releases it.
    LPWSTR* arguments = CommandLineToArgvW(WindowsDnsUtils::dnsCommandLine().c_str(), &count);
    const std::vector<std::wstring> words(arguments, arguments + count);
    LocalFree(arguments);

    wchar_t systemDir[MAX_PATH];
    GetSystemDirectoryW(systemDir, MAX_PATH);
    ASSERT_FALSE(words.empty());
    // The full path matters: a bare name would be looked up in other folders before the system
    // one.
    EXPECT_EQ(std::filesystem::path(words[0]), std::filesystem::path(systemDir) / L"netsh.exe");
    EXPECT_TRUE(std::filesystem::exists(words[0]));
    EXPECT_EQ(
        std::vector<std::wstring>(words.begin() + 1, words.end()),
        (std::vector<std::wstring>{L"interface", L"ip", L"set", L"dns", L"name=nuvro",
                                   L"source=static", L"addr=198.18.0.2", L"register=primary"}));
    EXPECT_TRUE(WindowsDnsUtils::setDns());
}
