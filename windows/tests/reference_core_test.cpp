// The whole road of a connection under Wine with the reference core: started hidden through the
// client's start, found by its image name, watched, and stopped by Ctrl+C or by force.

#include "platform/windows/win32/windows_connect_utils.h"
#include "platform/windows/win32/windows_process_utils.h"
#include "platform/windows/win32/windows_reg_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr const wchar_t* kKey = L"qlmwzp2v3c8kbhxo";

// A port that was free a moment ago on the loopback address.
int freePort() {
    const SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(probe);
    return ntohs(address.sin_port);
}

bool acceptsConnections(int port) {
    const SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    const bool connected =
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    closesocket(client);
    return connected;
}

DWORD proxyEnable() {
    DWORD value = ~0u;
    DWORD size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, WindowsRegUtils::kInternetSettingsPath, L"ProxyEnable",
                 RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

class ReferenceCore : public testing::Test {
protected:
    void SetUp() override {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        killAllNamed({kCoreImageName});
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"NUVRO_CORE_TEST_IGNORE_SIGINT", nullptr);
        killAllNamed({kCoreImageName});
        WSACleanup();
    }

    // An installed tree in a temporary folder: the core with its configuration in
    // <assets>\.config\nuvro, in proxy mode on `port`. Gives the core's path.
    std::filesystem::path install(int port) {
        const std::filesystem::path configDir = assets() / L".config" / L"nuvro";
        std::filesystem::create_directories(configDir);
        const std::filesystem::path core = configDir / kCoreImageName;
        std::filesystem::copy_file(
            binDirectory() / L"data" / L"app" / L"assets" / L".config" / L"nuvro" / kCoreImageName,
            core);
        std::ofstream(configDir / L"config.yaml", std::ios::binary)
            << "{\"mixed-port\":" << port
            << ",\"mode\":\"rule\",\"log-level\":\"info\",\"tun\":{\"enable\":false},"
               "\"proxies\":[],\"rules\":[\"MATCH,DIRECT\"]}";
        return core;
    }

    std::filesystem::path assets() const { return root_.path() / L"data" / L"app" / L"assets"; }

    std::string coreLog() const {
        return readFile(assets() / L".config" / L"nuvro" / L"logs" / L"nuvro.log");
    }

    bool logShows(const std::string& text) const {
        return coreLog().find(text) != std::string::npos;
    }

    bool waitForLog(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!logShows(text)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    void start(const std::filesystem::path& core) {
        ASSERT_TRUE(WindowsConnectUtils::connect(
            assets().wstring(), WindowsConnectUtils::coreCommandLine(core.wstring()), kKey));
        ASSERT_TRUE(waitForLog("core running")) << coreLog();
    }

    LogCapture log;

private:
    TempFolder root_;
};

}  // namespace

TEST_F(ReferenceCore, RunsFromStartToAGracefulStop) {
    const int port = freePort();
    const auto core = install(port);
    // The start worker points the system proxy at the core first in proxy mode.
    WindowsRegUtils::useProxy(L"127.0.0.1:" + std::to_wstring(port));
    start(core);

    // The environment arrived: the configuration was found below USERPROFILE, and the password
    // key came with the switch that says the passwords are encrypted.
    EXPECT_TRUE(logShows("proxy passwords arrive encrypted with a 16-character key")) << coreLog();
    EXPECT_TRUE(logShows("listening on 127.0.0.1:" + std::to_string(port))) << coreLog();
    EXPECT_TRUE(acceptsConnections(port));

    const std::vector<DWORD> ids = processIdsNamed(kCoreImageName);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(WindowsProcessUtils::getProcessId(), ids.front());
    ProcessWatch process(ids.front());

    WatchRecorder watch;

    const TimedStop stop = timedStopConnect();
    EXPECT_TRUE(stop.answer);

    EXPECT_TRUE(process.waitForExit(0));
    EXPECT_TRUE(logShows("received Ctrl+C, stopping")) << coreLog();
    EXPECT_TRUE(logShows("core stopped")) << coreLog();
    EXPECT_GE(stop.took, WindowsConnectUtils::kStopGrace);
    EXPECT_LT(stop.took, WindowsConnectUtils::kStopGrace + 3s);
    EXPECT_EQ(proxyEnable(), 0u);

    // The watch sees the core gone at its next check and ends by itself.
    watch.join();
    const std::vector<bool> reports = watch.reports();
    ASSERT_GE(reports.size(), 2u);
    EXPECT_TRUE(reports.front());
    EXPECT_FALSE(reports.back());
}

TEST_F(ReferenceCore, ACoreThatIgnoresCtrlCIsEndedAfterTheGrace) {
    SetEnvironmentVariableW(L"NUVRO_CORE_TEST_IGNORE_SIGINT", L"1");
    start(install(freePort()));
    ASSERT_TRUE(logShows("test switch: ignoring the console interrupt")) << coreLog();
    ProcessWatch process(static_cast<DWORD>(WindowsProcessUtils::getProcessId()));
    ASSERT_TRUE(process.valid());

    const TimedStop stop = timedStopConnect();
    EXPECT_TRUE(stop.answer);

    EXPECT_TRUE(process.waitForExit(0));
    EXPECT_FALSE(logShows("core stopped")) << coreLog();
    EXPECT_TRUE(log.contains("nativeSendCtrlC---true "));
    EXPECT_GE(stop.took, WindowsConnectUtils::kStopGrace);
    EXPECT_LT(stop.took, WindowsConnectUtils::kStopGrace + 3s);
    EXPECT_EQ(WindowsProcessUtils::getProcessId(), -1);
}
