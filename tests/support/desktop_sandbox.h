#pragma once

#include "support/scoped_environment.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// A throw-away home for desktop settings: HOME and the XDG folders point into a temporary
// folder (with a Desktop folder), and GSettings keeps its values in a key file there, so nothing
// reaches the real desktop or its proxy. Programs started meanwhile inherit the same.
//
// GSettings opens its backend once per process, in the first sandbox's folder: a test program
// that reads or changes settings makes one sandbox for all its tests.
class DesktopSandbox {
public:
    DesktopSandbox();

    QString home() const { return dir_.path(); }
    QString desktopDir() const { return dir_.filePath("Desktop"); }
    // A setting as a GVariant text (as `gsettings get` prints it); empty when it cannot be read.
    static QString setting(const QString& schema, const QString& key);
    // Changes a setting through this process's backend, as the user would; true when it took.
    static bool changeSetting(const QString& schema, const QString& key, const QString& value);
    // The desktop's proxy back to no proxy, with neither host nor port; true when it took.
    static bool resetProxy();

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> variables_;
};
