#pragma once

#include <qcoro/qcorotask.h>
#include <QStringList>

// The platform client: small facts and choices that differ by platform. One implementation per
// platform, created by the platform front and held by ClientManager; UI thread only. An operation
// the platform does not provide fails with NotImplementedError.
class NuvroClient {
public:
    virtual ~NuvroClient() = default;

    // Fragments of the adapter names that other VPN software creates; another VPN counts as
    // active when an interface name contains one of them (letter case kept).
    virtual QStringList getOtherVpnList() = 0;
    // The name of the interface that carries the default route.
    virtual QCoro::Task<QString> getDefaultInterfaceName() = 0;
    // The buffer size for a core that reads the TOML configuration.
    virtual int getDerirezeBufferSize() = 0;
    // Whether this platform's core reads the TOML configuration (derireze.toml) rather than the
    // JSON one (config.yaml).
    virtual bool isUseDerireze() = 0;
    // Lets the user choose several JPEG or PNG pictures; their full paths, empty when cancelled.
    virtual QCoro::Task<QStringList> pickMultiImage() = 0;
};
