/*
 * Writes the name and error text of a failed task to the operation log.
 */
#include "base/detached_task.h"

#include "base/logger_manager.h"

void detached_task::logFailure(const QString& what, const QString& error) {
    loggerManager().writeOperationLog(what + QStringLiteral(" failed: ") + error, LogLevel::error);
}
