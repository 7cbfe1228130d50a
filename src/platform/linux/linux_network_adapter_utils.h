#pragma once

#include <QNetworkInterface>
#include <optional>

// The core's network adapter and its DNS server.
class LinuxNetworkAdapterUtils {
public:
    // The DNS server the core answers on inside its adapter.
    static constexpr const char* kCoreDnsServer = "198.18.0.2";

    // The adapter whose name begins with "nuvro", letter case ignored (the last one listed when
    // there are several); none when the core has no adapter up.
    static std::optional<QNetworkInterface> findCoreAdapter();
    // When the core's adapter is there and the client does not count as connected yet: gives
    // the adapter its DNS server and marks the connection as up. A TUN-mode connection is up
    // exactly when its adapter appears.
    static void refreshDns();
    // Starts `resolvectl dns <adapter> 198.18.0.2` without waiting for it; true when it started.
    static bool setDns(const QString& adapterName);
};
