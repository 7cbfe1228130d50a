/*
 * Checks what WindowsRegUtils leaves in the current user's registry by reading the raw values back
 * through the Win32 API. The proxy cases run as parameters: a fixture writes a known starting
 * state, the case runs its change, and the test compares type, size and content of both values as
 * well as the logged lines. The URL scheme test registers a command twice, reads it back and
 * splits it into the arguments a started program would get. The tests act on the live
 * HKEY_CURRENT_USER hive, so the setup steps decide what a passing check proves.
 */
#include "platform/windows/win32/win32_text.h"
#include "platform/windows/win32/windows_reg_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>

namespace {

struct RegistryValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;

    DWORD dword() const {
        // Data of another size gives 0xFFFFFFFF, which no case expects, so a value of the wrong
        // width fails the comparison instead of being read past its end.
        return data.size() == 4 ? *reinterpret_cast<const DWORD*>(data.data()) : ~0u;
    }
    // The text without its terminating null.
    std::wstring text() const {
        std::wstring value(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2);
        if (!value.empty() && value.back() == L'\0') {
            value.pop_back();
        }
        return value;
    }
};

// Empty when the key or the value cannot be read. A null `name` reads the key's default value.
std::optional<RegistryValue> readValue(const std::wstring& path, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    RegistryValue value;
    DWORD size = 0;
    // This query passes no buffer and only learns type and size; the second one fills the buffer
    // resized to that size.
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
    }
    // Closed before the status is looked at, so a failed query does not leak the key.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

void writeDword(const wchar_t* name, DWORD data) {
    RegSetKeyValueW(HKEY_CURRENT_USER, WindowsRegUtils::kInternetSettingsPath, name, REG_DWORD,
                    &data, sizeof data);
}

void writeText(const wchar_t* name, const std::wstring& text) {
    RegSetKeyValueW(HKEY_CURRENT_USER, WindowsRegUtils::kInternetSettingsPath, name, REG_SZ,
                    text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

// A change and the state it must leave behind. `name` becomes part of the test's name, so it has
// to be unique and made of letters and digits.
struct ProxyCase {
    const char* name;
    std::function<void()> change;
    DWORD proxyEnable;
    std::wstring proxyServer;
    size_t successLines;
};

class SystemProxy : public testing::TestWithParam<ProxyCase> {
protected:
    void SetUp() override {
        // Every case starts from a proxy that points somewhere else and is off.
        writeDword(L"ProxyEnable", 0);
        // Written straight through the Win32 API, so the setup adds nothing to the lines that the
        // test counts.
        writeText(L"ProxyServer", L"10.9.8.7:3128");
    }
    LogCapture log;
};

}  // namespace

TEST_P(SystemProxy, WritesTheValuesWithTheirTypes) {
    GetParam().change();

    const auto enable = readValue(WindowsRegUtils::kInternetSettingsPath, L"ProxyEnable");
    // Stops the test when the value is absent, since the lines below dereference it.
    ASSERT_TRUE(enable);
    EXPECT_EQ(enable->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(enable->data.size(), 4u);
    EXPECT_EQ(enable->dword(), GetParam().proxyEnable);

    const auto server = readValue(WindowsRegUtils::kInternetSettingsPath, L"ProxyServer");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(server->text(), GetParam().proxyServer);
    // Stored with its terminating null: (characters + 1) * 2 bytes.
    EXPECT_EQ(server->data.size(), (GetParam().proxyServer.size() + 1) * 2);

    // Compares the whole list, so a missing, extra or different line fails.
    EXPECT_EQ(log.lines(), std::vector<std::string>(GetParam().successLines, "设置注册表成功"));
}

// One success line is expected for each value written: two for `useProxy`, one for `cancelProxy`,
// so the third case expects 2 + 1 = 3. The last case expects the server text from SetUp, which
// shows that switching the proxy off leaves the address alone.
INSTANTIATE_TEST_SUITE_P(
    Changes, SystemProxy,
    testing::Values(ProxyCase{"useProxy", [] { WindowsRegUtils::useProxy(L"127.0.0.1:7890"); }, 1,
                              L"127.0.0.1:7890", 2},
                    ProxyCase{"useProxyWithEmptyAddress", [] { WindowsRegUtils::useProxy(L""); }, 0,
                              L"", 2},
                    ProxyCase{"cancelProxyKeepsTheServer",
                              [] {
                                  WindowsRegUtils::useProxy(L"127.0.0.1:10801");
                                  WindowsRegUtils::cancelProxy();
                              },
                              0, L"127.0.0.1:10801", 3},
                    ProxyCase{"cancelProxyWhenItWasOff", [] { WindowsRegUtils::cancelProxy(); }, 0,
                              L"10.9.8.7:3128", 1}),
    [](const testing::TestParamInfo<ProxyCase>& info) { return info.param.name; });

TEST(RegistryKeys, AKeyThatCannotBeOpenedIsLeftAloneSilently) {
    LogCapture log;
    const std::wstring missing = L"Software\\Nuvro test\\missing key";
    WindowsRegUtils::setIntValue(HKEY_CURRENT_USER, missing, 1);
    WindowsRegUtils::setStringValue(HKEY_CURRENT_USER, missing, L"127.0.0.1:1");

    HKEY key = nullptr;
    // The two setters must not create the key either, or this open would succeed.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, missing.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_TRUE(log.lines().empty());
}

class UrlScheme : public testing::Test {
protected:
    static constexpr const wchar_t* kSchemeKey = L"Software\\Classes\\nuvroofficial";
    // A key left by an interrupted run could satisfy the checks without a registration, so it is
    // removed before the test as well as after it. The error for a missing key is ignored.
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, kSchemeKey); }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kSchemeKey); }
};

TEST_F(UrlScheme, StartsTheRunningExecutableWithTheUrlAsOneArgument) {
    const std::wstring oldPath = L"C:\\Old Place\\Nuvro.exe";
    const std::wstring path = L"C:\\Program Files\\Nuvro Client\\Nuvro.exe";
    // A second start registers the executable that runs now.
    ASSERT_TRUE(WindowsRegUtils::registerUrlScheme(L"nuvroofficial", oldPath));
    ASSERT_TRUE(WindowsRegUtils::registerUrlScheme(L"nuvroofficial", path));

    const auto protocol = readValue(kSchemeKey, L"URL Protocol");
    ASSERT_TRUE(protocol);
    EXPECT_EQ(protocol->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(protocol->text(), L"");

    const auto command = readValue(std::wstring(kSchemeKey) + L"\\shell\\open\\command", nullptr);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(command->text(), L"\"" + path + L"\" \"%1\"");

    // What the shell runs for a URL: the path stays whole and the URL is one argument.
    std::wstring line = command->text();
    // The blank in the token tests the quotes around %1: without them the line would split into
    // three arguments.
    const std::wstring url = L"nuvroofficial://auth/callback?token=a b&type=google";
    line.replace(line.find(L"%1"), 2, url);
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::wstring(arguments[0]), path);
    EXPECT_EQ(std::wstring(arguments[1]), url);
    // The array and its strings are one block, freed by a single call.
    LocalFree(arguments);
}
