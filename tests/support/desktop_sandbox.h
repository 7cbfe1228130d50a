#pragma once

#include "support/scoped_environment.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// A throw-away home for desktop settings: HOME and the XDG folders point into a temporary
// folder (with a Desktop folder), and GSettings keeps its values in a key file there, so nothing
// reaches the real desktop or its proxy. Programs started meanwhile inherit the same.
class DesktopSandbox {
public:
    DesktopSandbox();

    QString home() const { return dir_.path(); }
    QString desktopDir() const { return dir_.filePath("Desktop"); }
    // `gsettings get <schema> <key>` inside the sandbox; empty when it fails.
    static QString setting(const QString& schema, const QString& key);
    // `gsettings set <schema> <key> <value>` inside the sandbox, as the user would; true when
    // it took.
    static bool changeSetting(const QString& schema, const QString& key, const QString& value);

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables_;
};
