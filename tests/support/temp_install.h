#pragma once

#include "support/scoped_environment.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// A throw-away installation folder with a throw-away user: the installation paths point into
// it, HOME and XDG_CONFIG_HOME point at "home" inside it (so the configuration folder is
// "home/.config/nuvro") while it lives, and the operation log starts anew.
class TempInstall {
public:
    TempInstall();
    ~TempInstall();

    QString path() const { return dir_.path(); }
    QString home() const { return dir_.filePath("home"); }
    bool isValid() const { return dir_.isValid(); }
    // The operation log's records (lines that are not empty).
    QStringList logRecords() const;

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> environment_;
};
