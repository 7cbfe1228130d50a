#pragma once

#include "platform/linux/linux_route_table.h"
#include "platform/nuvro_client.h"

#include <QString>

// The platform client on Linux. The core reads the JSON configuration, as on the other desktop
// platform.
class LinuxClient : public NuvroClient {
public:
    // `routeFile` is the routing table to read the default interface from (tests pass a fixture).
    explicit LinuxClient(QString routeFile = QString::fromLatin1(LinuxRouteTable::kRouteFile));

    // Name fragments of the tunnel, tap, WireGuard and point-to-point adapters that VPN software
    // creates on Linux.
    QStringList getOtherVpnList() override;
    QCoro::Task<QString> getDefaultInterfaceName() override;
    // Not used: only a TOML-reading core asks for it.
    int getDerirezeBufferSize() override;
    bool isUseDerireze() override;
    QCoro::Task<QStringList> pickMultiImage() override;

private:
    QString routeFile_;
};
