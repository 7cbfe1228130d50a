#pragma once

#include <functional>
#include <string>

// Machine facts from WMI. Each throws WmiError when the query fails and gives "" when WMI reports
// no such object.
class WindowsDeviceUtils {
public:
    static std::wstring getBrand();
    static std::wstring getSystemId();
    static std::wstring getSystemVersion();

    // The rule for the device name, brand and system version that the client shows and sends:
    // an empty answer or a failed query (logged) reads "unknown".
    static std::wstring orUnknown(const std::function<std::wstring()>& fact);
};
