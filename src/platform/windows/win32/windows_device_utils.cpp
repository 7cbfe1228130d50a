/*
 * Reads machine facts, each with one WMI query for one property; when several objects match, the
 * last one counts. The getters let WmiError through, and orUnknown is the wrapper that catches it.
 */
#include "platform/windows/win32/windows_device_utils.h"

#include "platform/windows/win32/win32_log.h"
#include "platform/windows/win32/windows_wmi_utils.h"

std::wstring WindowsDeviceUtils::getBrand() {
    return WindowsWmiUtils::getWmiStringData(L"SELECT * FROM Win32_BaseBoard", L"Manufacturer");
}

std::wstring WindowsDeviceUtils::getSystemId() {
    return WindowsWmiUtils::getWmiStringData(L"select * from Win32_ComputerSystemProduct", L"UUID");
}

std::wstring WindowsDeviceUtils::getSystemVersion() {
    return WindowsWmiUtils::getWmiStringData(L"select * from Win32_OperatingSystem", L"Version");
}

std::wstring WindowsDeviceUtils::orUnknown(const std::function<std::wstring()>& fact) {
    // Stays empty when `fact` throws, so a failed query and an empty answer meet in the same test
    // below.
    std::wstring value;
    try {
        value = fact();
    } catch (const WmiError& error) {
        Win32Log::write(error.what());
    }
    return value.empty() ? L"unknown" : value;
}
