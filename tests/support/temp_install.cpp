#include "support/temp_install.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"

TempInstall::TempInstall() {
    PathConstant::init(dir_.path());
    loggerManager().resetPrinter();
}

TempInstall::~TempInstall() {
    loggerManager().resetPrinter();
    PathConstant::reset();
}

QStringList TempInstall::logRecords() const {
    QStringList lines = FileUtils::readFile(PathConstant::operationLogPath()).split('\n');
    lines.removeAll(QString());
    return lines;
}
