/*
 * Creates the desktop shortcut through WindowsShortcutUtils and reads the link file back with the
 * shell's own COM objects. Each case first puts a different state on the desktop and then expects
 * the same link, so creation has to cope with whatever is already there. The fixture works in the
 * folder that `desktopDirectory` reports, not in a temporary one, and removes the link before and
 * after the test.
 */
#include "platform/windows/win32/windows_shortcut_utils.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <fstream>
#include <functional>
#include <optional>

using Microsoft::WRL::ComPtr;

namespace {

struct Link {
    std::wstring target;
    std::wstring workingDirectory;
};

// Reads a shortcut file back through the shell; absent when it is not a readable link.
std::optional<Link> readLink(const std::filesystem::path& path) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<Link> result;
    {
        // The inner block releases both COM pointers before CoUninitialize, after which they must
        // no longer be used.
        ComPtr<IShellLinkW> link;
        ComPtr<IPersistFile> file;
        wchar_t target[MAX_PATH] = {};
        wchar_t directory[MAX_PATH] = {};
        if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IShellLinkW, &link)) &&
            SUCCEEDED(link.As(&file)) && SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
            SUCCEEDED(link->GetWorkingDirectory(directory, MAX_PATH))) {
            // Reached only when the whole chain succeeded, so a file that does not load as a link
            // leaves the result empty.
            result = Link{target, directory};
        }
    }
    CoUninitialize();
    return result;
}

struct ExistingCase {
    const char* name;
    std::function<void(const std::filesystem::path& linkPath)> prepare;
};

class DesktopShortcut : public testing::TestWithParam<ExistingCase> {
protected:
    void SetUp() override {
        desktop = WindowsShortcutUtils::desktopDirectory();
        ASSERT_FALSE(desktop.empty());
        std::filesystem::create_directories(desktop);
        // Has to be the name that `createShortcut` gives its file, because the test reads the link
        // from this path.
        linkPath = desktop / L"Nuvro.lnk";
        std::filesystem::remove(linkPath);
    }
    void TearDown() override { std::filesystem::remove(linkPath); }

    std::filesystem::path desktop;
    std::filesystem::path linkPath;
    // Nothing is copied into this folder, so the link must be created even though its target
    // Nuvro.exe does not exist.
    TempFolder install;
};

}  // namespace

TEST_P(DesktopShortcut, PointsAtTheInstalledClient) {
    GetParam().prepare(linkPath);
    ASSERT_TRUE(WindowsShortcutUtils::createShortcut(install.path().wstring()));

    const auto link = readLink(linkPath);
    ASSERT_TRUE(link) << "no readable shortcut at " << linkPath.string();
    EXPECT_EQ(link->target, (install.path() / L"Nuvro.exe").wstring());
    EXPECT_EQ(link->workingDirectory, install.path().wstring());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopShortcut,
    testing::Values(ExistingCase{"none", [](const std::filesystem::path&) {}},
                    ExistingCase{"brokenFile",
                                 [](const std::filesystem::path& linkPath) {
                                     std::ofstream(linkPath, std::ios::binary) << "not a shortcut";
                                 }},
                    ExistingCase{"linkOfAnOlderInstall",
                                 [](const std::filesystem::path&) {
                                     // `older` is deleted when the lambda returns, so the link it
                                     // leaves points into a folder that is gone.
                                     TempFolder older;
                                     ASSERT_TRUE(WindowsShortcutUtils::createShortcut(
                                         older.path().wstring()));
                                 }}),
    [](const testing::TestParamInfo<ExistingCase>& info) { return info.param.name; });
