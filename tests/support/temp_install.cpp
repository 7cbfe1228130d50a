/*
 * Redirects the user's folders and the installation paths into a temporary folder, and undoes this
 * on destruction. The log printer is reset after the paths move in and again before they move
 * back.
 */
#include "support/temp_install.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"

TempInstall::TempInstall() {
    environment_.push_back(std::make_unique<ScopedEnvironmentVariable>("HOME", home().toUtf8()));
    environment_.push_back(std::make_unique<ScopedEnvironmentVariable>(
        "XDG_CONFIG_HOME", (home() + "/.config").toUtf8()));
    PathConstant::init(dir_.path());
    loggerManager().resetPrinter();
}

TempInstall::~TempInstall() {
    loggerManager().resetPrinter();
    PathConstant::reset();
    environment_.clear();
}

QStringList TempInstall::logRecords() const {
    QStringList lines = FileUtils::readFile(PathConstant::operationLogPath()).split('\n');
    // Text ending in a newline splits into a last empty piece: "a\nb\n" gives "a", "b" and "".
    lines.removeAll(QString());
    return lines;
}
