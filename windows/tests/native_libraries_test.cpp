#include "platform/windows/win32/windows_network_adapter_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

// The host's IPv4 default route with the lowest metric, read from the Linux routing table that
// Wine's adapters mirror (its adapter names are the host's interface names). Absent when the
// table cannot be read; "" when it has no default route.
std::optional<std::string> hostDefaultInterface() {
    const std::string table = readFile(L"Z:\\proc\\net\\route");
    if (table.empty()) {
        return std::nullopt;
    }
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the heading
    std::string best;
    long bestMetric = LONG_MAX;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCount, use, mask;
        long metric = 0;
        fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask;
        if (destination == "00000000" && mask == "00000000" && metric < bestMetric) {
            best = name;
            bestMetric = metric;
        }
    }
    return best;
}

}  // namespace

TEST(DefaultInterface, IsTheInterfaceOfTheDefaultRoute) {
    const auto expected = hostDefaultInterface();
    if (!expected) {
        GTEST_SKIP() << "the host's routing table cannot be read from Wine";
    }
    const std::wstring library = (binDirectory() / L"rgeoip.dll").wstring();
    EXPECT_EQ(WindowsNetworkAdapterUtils::getDefaultInterfaceName(library), *expected);
    // Opened and released on every call: a second call answers the same.
    EXPECT_EQ(WindowsNetworkAdapterUtils::getDefaultInterfaceName(library), *expected);
}

TEST(DefaultInterface, ALibraryThatCannotServeRaises) {
    TempFolder folder;
    for (const std::filesystem::path& library :
         {folder.path() / L"rgeoip.dll", binDirectory() / L"libNativeSendCtrlC.dll"}) {
        EXPECT_THROW(WindowsNetworkAdapterUtils::getDefaultInterfaceName(library.wstring()),
                     std::runtime_error)
            << library.string();
    }
}
