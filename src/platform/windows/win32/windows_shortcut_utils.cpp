/*
 * Replaces the desktop shortcut through the shell's COM objects. createShortcut finds the desktop,
 * deletes the old link, then keeps COM initialised while saveLink builds and saves the new one.
 * The COM pointers are local to saveLink, so they are released before COM is uninitialised.
 */
#include "platform/windows/win32/windows_shortcut_utils.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// COM for this thread, uninitialised again when it was initialised here. A thread that already
// lives in another apartment keeps it; shell links work in either.
class ComForThread {
public:
    // S_FALSE, for a thread already initialised in this mode, also counts as success and must be
    // balanced. A failed call must not be.
    ComForThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComForThread() {
        if (initialised_) {
            CoUninitialize();
        }
    }
    ComForThread(const ComForThread&) = delete;
    ComForThread& operator=(const ComForThread&) = delete;

private:
    bool initialised_;
};

bool saveLink(const std::wstring& linkPath, const std::wstring& installDir) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                &link))) {
        return false;
    }
    const std::wstring target = installDir + L"\\Nuvro.exe";
    if (FAILED(link->SetPath(target.c_str())) ||
        FAILED(link->SetWorkingDirectory(installDir.c_str()))) {
        return false;
    }
    // The same link object is filled through IShellLinkW and written to disk through IPersistFile.
    ComPtr<IPersistFile> file;
    return SUCCEEDED(link.As(&file)) && SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

}  // namespace

std::wstring WindowsShortcutUtils::desktopDirectory() {
    PWSTR path = nullptr;
    std::wstring desktop;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Desktop, 0, nullptr, &path))) {
        desktop = path;
    }
    // Needed whether or not the call succeeded; a null pointer is accepted.
    CoTaskMemFree(path);
    return desktop;
}

bool WindowsShortcutUtils::createShortcut(const std::wstring& installDir) {
    const std::wstring desktop = desktopDirectory();
    if (desktop.empty()) {
        return false;
    }
    const std::wstring linkPath = desktop + L"\\Nuvro.lnk";
    // The result is ignored because there may be no old link to delete.
    DeleteFileW(linkPath.c_str());

    // Must be a named object: a temporary would uninitialise COM before saveLink runs.
    const ComForThread com;
    return saveLink(linkPath, installDir);
}
