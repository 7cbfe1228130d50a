#pragma once

#include <string>

// The DNS server of the core's TUN adapter (connection name "nuvro").
class WindowsDnsUtils {
public:
    static constexpr const wchar_t* kTunDns = L"198.18.0.2";

    // netsh from the system folder, by its full quoted path, with the arguments that give the
    // adapter the core's DNS address.
    static std::wstring dnsCommandLine();
    // Starts the command hidden and does not wait for it; logs "setDNS错误码---------------" and
    // the system error code when it cannot be started. True when it was started.
    static bool setDns();
};
