#pragma once

#include <stdexcept>
#include <string>

// The machine's default network interface, as rgeoip.dll reports it.
class WindowsNetworkAdapterUtils {
public:
    // Opens the library at `rgeoipPath` (on every call), asks its get_default_interface and
    // gives the answer (UTF-8; "" when the machine has no default route). Throws
    // std::runtime_error when the library or its export cannot be loaded.
    static std::string getDefaultInterfaceName(const std::wstring& rgeoipPath);
};
