#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// The desktop's system proxy through GSettings (org.gnome.system.proxy), as GNOME and the
// browsers that follow it read it, written in this process to whichever settings backend the
// user's session uses. Blocks until the backend has taken a change.
//
// The user's own proxy is borrowed, not overwritten: before the client's proxy goes in, the
// settings it replaces are saved in a file of the configuration folder, and withdrawing the
// client's proxy puts them back. That file outlives a crash, so the next start can still give
// the user's proxy back.
class LinuxProxyUtils {
public:
    // Points the HTTP and HTTPS proxies at `address` ("host:port") and switches the proxy to
    // manual, after saving the settings it replaces; an empty address withdraws the client's
    // proxy instead. True when the settings took it; otherwise the user's settings are put back.
    static bool useProxy(const QString& address);
    // Gives the user's own settings back when the client's proxy is still the one in place; a
    // proxy the user set meanwhile, or one the client never set, is left alone. False only when
    // the settings could not be read or written.
    static bool cancelProxy();

    // The file of the configuration folder that keeps the user's own settings while the
    // client's proxy is in place.
    static QString backupFilePath();

private:
    // "<schema> <key>" → the value as a GVariant text, for the keys the client writes.
    using Settings = std::map<QString, QString>;

    static std::optional<Settings> readSettings();
    static bool writeSettings(const Settings& settings);
    static bool saveBackup(const Settings& previous, const Settings& ours);
};
