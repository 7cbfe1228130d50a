#pragma once

#include "platform/platform_front.h"

// The Linux front: XDG desktop entries, /proc, GSettings, netlink and the secret service.
class LinuxFront : public PlatformFront {
public:
    // Opens the desktop's settings at start-up rather than on the first connect.
    LinuxFront();

    std::unique_ptr<PlatformNativeFunction> createNativeFunction() override;
    std::unique_ptr<NuvroClient> createClient() override;
    // AES-GCM under a key held by the desktop's secret service (a 0600 key file without one).
    std::unique_ptr<DataProtection> createDataProtection() override;
    void registerUrlScheme(const QString& scheme, const QString& appName) override;
    QCoro::Task<void> endLeftoverCore() override;
    void listenNetwork() override;
    QCoro::Task<void> createShortcut(QString appName) override;
};
