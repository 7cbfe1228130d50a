#pragma once

#include <QString>

// The kernel's IPv4 routing table as /proc/net/route shows it.
class LinuxRouteTable {
public:
    static constexpr const char* kRouteFile = "/proc/net/route";

    // The interface of the default route that is up, the one of lowest metric when there are
    // several; empty when there is none or the table cannot be read.
    static QString defaultInterfaceName(const QString& routeFile = QString::fromLatin1(kRouteFile));
};
