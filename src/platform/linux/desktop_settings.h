#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The desktop's GSettings, read and written in this process through GIO, so a change goes to
// whichever settings backend the user's session uses (dconf, or a key file) without running a
// program for it. A key is named "<schema> <key>"; a value is a GVariant text, as the gsettings
// tool prints and takes it. Callable from any thread.
class DesktopSettings {
public:
    using Values = std::map<QString, QString>;

    // Opens the settings backend now: it is opened once per process, with the environment of
    // that moment (HOME, the XDG folders, GSETTINGS_BACKEND), and its modules take a few
    // milliseconds to load.
    static void prepare();

    // The values of `keys`; nothing when a schema or key is not installed, with the reason in
    // `error`.
    static std::optional<Values> read(const QStringList& keys, QString& error);

    // Writes `values` in one change, which the backend takes whole or not at all, waits until
    // the backend has taken it and reads it back. False with the reason in `error` when a key is
    // unknown or locked, a value does not parse as the key's type, the backend keeps nothing
    // beyond this process, or it did not keep the values (a dconf service that refused them).
    static bool write(const std::vector<std::pair<QString, QString>>& values, QString& error);
};
