#include "platform/windows/win32/windows_network_adapter_utils.h"

#include "platform/windows/win32/win32_text.h"

#include <windows.h>

std::string WindowsNetworkAdapterUtils::getDefaultInterfaceName(const std::wstring& rgeoipPath) {
    // Only this file, not a library of that name found elsewhere.
    const HMODULE library =
        LoadLibraryExW(rgeoipPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) {
        throw std::runtime_error("cannot load " + Win32Text::toUtf8(rgeoipPath) + ": error " +
                                 std::to_string(GetLastError()));
    }
    using GetDefaultInterface = const char* (*)();
    const auto function = reinterpret_cast<GetDefaultInterface>(
        reinterpret_cast<void*>(GetProcAddress(library, "get_default_interface")));
    if (!function) {
        FreeLibrary(library);
        throw std::runtime_error("get_default_interface not found in " +
                                 Win32Text::toUtf8(rgeoipPath));
    }
    // The answer lives in the library: copy it before the library is unloaded.
    const char* answer = function();
    std::string name = answer ? answer : "";
    FreeLibrary(library);
    return name;
}
