#pragma once

#include <QString>
#include <QStringList>

// The desktop's system proxy through GSettings (org.gnome.system.proxy), as GNOME and the
// browsers that follow it read it. Each change is made with the `gsettings` tool, so it goes to
// whichever settings backend the user's session uses. Blocks for as long as the tool runs.
class LinuxProxyUtils {
public:
    // Points the HTTP and HTTPS proxies at `address` ("host:port") and switches the proxy to
    // manual; an empty address switches it off instead. True when the settings took it.
    static bool useProxy(const QString& address);
    // Switches the proxy off; the hosts and ports stay as they were.
    static bool cancelProxy();

private:
    static bool apply(const QList<QStringList>& changes, const QString& expectedMode);
};
