/*
 * Puts a packaged file on disk when it is needed: an existence check, then a copy out of the
 * compiled-in resources, with the outcome logged.
 */
#include "engine/db_utils.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"

#include <QFileInfo>

QCoro::Task<> DBUtils::initMMDB() {
    co_await copyAssetsFile(PathConstant::dbFilePath(), QString::fromLatin1(kCountryDatabaseAsset));
}

QCoro::Task<> DBUtils::copyAssetsFile(QString targetPath, QString assetKey) {
    if (QFileInfo::exists(targetPath)) {
        co_return;
    }
    loggerManager().writeOperationLog(QStringLiteral("不存在_dbFilePathConnect，去copy"));
    // Packaged assets are compiled in below the resource root.
    if (!FileUtils::copyFile(QStringLiteral(":/") + assetKey, targetPath)) {
        // The task carries no result, so a caller cannot tell a failed copy from a finished one;
        // only this entry shows it.
        loggerManager().writeOperationLog(QStringLiteral("copy失败---") + assetKey,
                                          LogLevel::error);
        co_return;
    }
    loggerManager().writeOperationLog(QStringLiteral("copy结束"));
}
