#pragma once

#include "platform/platform_front.h"

// The Windows front: the Win32 layer (registry, WMI, shell links, DPAPI) behind the seam.
class WindowsFront : public PlatformFront {
public:
    std::unique_ptr<PlatformNativeFunction> createNativeFunction() override;
    std::unique_ptr<NuvroClient> createClient() override;
    // The system's per-user protection; it needs no key of ours.
    std::unique_ptr<DataProtection> createDataProtection() override;
    void registerUrlScheme(const QString& scheme, const QString& appName) override;
    // The process query is a blocking WMI round: it runs on a pool thread.
    QCoro::Task<void> endLeftoverCore() override;
    void listenNetwork() override;
    QCoro::Task<void> createShortcut(QString appName) override;
};
