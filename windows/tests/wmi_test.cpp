/*
 * Exercises the WMI query helpers and the machine facts built on them against the live host, so
 * expected values are computed at run time or limited to what holds on the machine. Several tests
 * end by checking that the calling thread has no COM left, which makes COM balance part of the
 * contract alongside the returned value. That check relies on the test thread having no COM of its
 * own, so a test needing another apartment runs on its own thread. The last suite feeds canned
 * answers through the fallback rule and needs no WMI.
 */
#include "platform/windows/win32/windows_device_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <wbemcli.h>

// Order matters: the socket headers first, then the IP helper API that builds on them.
#include <winsock2.h>

#include <ws2ipdef.h>

#include <iphlpapi.h>

#include <cwctype>
#include <functional>
#include <thread>

namespace {

// Whether the calling thread is left without COM: a fresh initialisation then reports S_OK
// rather than S_FALSE (already initialised).
bool comIsUninitialised() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Both S_OK and S_FALSE add a reference that must be released, so the probe leaves the thread
    // as it found it. A thread in the multithreaded apartment gets a failure code here, which
    // needs no release and yields false.
    if (SUCCEEDED(hr)) {
        CoUninitialize();
    }
    return hr == S_OK;
}

std::wstring imageNameOfThisProcess() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).filename().wstring();
}

// Matches the friendly name by prefix, ignoring case, so "Nuvro Tunnel" counts and "My Nuvro" does
// not. If the adapter list cannot be read, including when it outgrows the 64 KB buffer, the result
// is false and the dependent test runs instead of being skipped.
bool hostHasAdapterNamedNuvro() {
    ULONG size = 64 * 1024;
    std::vector<char> buffer(size);
    auto* adapters = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
    if (GetAdaptersAddresses(AF_UNSPEC, 0, nullptr, adapters, &size) != NO_ERROR) {
        return false;
    }
    for (auto* adapter = adapters; adapter; adapter = adapter->Next) {
        std::wstring name = adapter->FriendlyName ? adapter->FriendlyName : L"";
        for (wchar_t& c : name) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        if (name.rfind(L"nuvro", 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(WmiQuery, ReadsThePropertyOfTheLastObjectAndReleasesCom) {
    const std::wstring query =
        L"select * from Win32_Process where ProcessId = " + std::to_wstring(GetCurrentProcessId());
    EXPECT_EQ(WindowsWmiUtils::getWmiStringData(query, L"Name"), imageNameOfThisProcess());
    EXPECT_TRUE(comIsUninitialised());

    // Windows process IDs are multiples of four and 4294967290 leaves a remainder of 2, so the
    // query is valid but matches no object. That must give an empty string, not an exception.
    EXPECT_EQ(WindowsWmiUtils::getWmiStringData(
                  L"select * from Win32_Process where ProcessId = 4294967290", L"Name"),
              L"");
    EXPECT_TRUE(comIsUninitialised());
}

TEST(WmiQuery, AFailedStepRaisesItsHresultAndStillReleasesCom) {
    try {
        WindowsWmiUtils::getWmiStringData(L"SELEC * FROM Win32_Process", L"Name");
        FAIL() << "a malformed query must raise";
    } catch (const WmiError& error) {
        EXPECT_EQ(error.hresult(), WBEM_E_INVALID_QUERY);
        EXPECT_NE(std::string(error.what()).find("0x80041017"), std::string::npos);
    }
    EXPECT_TRUE(comIsUninitialised());
}

TEST(WmiQuery, AThreadInTheMultithreadedApartmentIsRefusedAndKeepsItsCom) {
    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        try {
            WindowsWmiUtils::getWmiStringData(L"select * from Win32_OperatingSystem", L"Version");
            ADD_FAILURE() << "CoInitializeEx must refuse the apartment change";
        } catch (const WmiError& error) {
            EXPECT_EQ(error.hresult(), RPC_E_CHANGED_MODE);
        }
        // The failed query must not have uninitialised this thread's own COM.
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        // Two releases pair with the two successful initialisations on this thread: the first
        // returned S_OK, the second S_FALSE.
        CoUninitialize();
        CoUninitialize();
    }).join();
}

TEST(WmiQuery, ErrorResults) {
    EXPECT_FALSE(WindowsWmiUtils::isError(S_OK));
    EXPECT_FALSE(WindowsWmiUtils::isError(S_FALSE));
    // RPC_E_TOO_LATE has the failure bit set, so a plain FAILED() test would reject it. COM
    // returns it when process-wide security is already set, which a repeated query in one process
    // can meet.
    EXPECT_FALSE(WindowsWmiUtils::isError(RPC_E_TOO_LATE));
    EXPECT_TRUE(WindowsWmiUtils::isError(E_FAIL));
    EXPECT_TRUE(WindowsWmiUtils::isError(WBEM_E_INVALID_QUERY));
}

TEST(TunAdapterIndex, IsAbsentWithoutAnAdapterNamedNuvro) {
    if (hostHasAdapterNamedNuvro()) {
        GTEST_SKIP() << "this machine has an adapter whose name begins with nuvro";
    }
    EXPECT_EQ(WindowsWmiUtils::getWmiIntData(), std::nullopt);
    EXPECT_TRUE(comIsUninitialised());
}

TEST(MachineFacts, AreStableAndTheSystemVersionIsTheReportedWindows) {
    // The prefix reports Windows 10; the other facts come from the host, whatever they are.
    EXPECT_EQ(WindowsDeviceUtils::getSystemVersion().rfind(L"10.", 0), 0u)
        << "version: " << testing::PrintToString(WindowsDeviceUtils::getSystemVersion());
    EXPECT_EQ(WindowsDeviceUtils::getBrand(), WindowsDeviceUtils::getBrand());
    EXPECT_EQ(WindowsDeviceUtils::getSystemId(), WindowsDeviceUtils::getSystemId());
    EXPECT_TRUE(comIsUninitialised());
}

struct UnknownCase {
    // Becomes the test name suffix, so it must be unique and use only letters, digits or
    // underscores.
    const char* name;
    std::function<std::wstring()> fact;
    std::wstring expected;
    // Separates the two ways to reach "unknown": an empty answer is replaced silently, while a
    // thrown WmiError is also logged.
    bool logged;
};

class UnknownRule : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownRule, AMissingAnswerReadsUnknown) {
    LogCapture log;
    EXPECT_EQ(WindowsDeviceUtils::orUnknown(GetParam().fact), GetParam().expected);
    EXPECT_EQ(!log.lines().empty(), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnknownRule,
    testing::Values(UnknownCase{"answer", [] { return std::wstring(L"ASUSTeK COMPUTER INC."); },
                                L"ASUSTeK COMPUTER INC.", false},
                    UnknownCase{"empty", [] { return std::wstring(); }, L"unknown", false},
                    UnknownCase{
                        "failedQuery",
                        []() -> std::wstring { throw WmiError("ExecQuery", WBEM_E_ACCESS_DENIED); },
                        L"unknown", true}),
    [](const testing::TestParamInfo<UnknownCase>& info) { return info.param.name; });
