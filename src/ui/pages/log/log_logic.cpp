/*
 * Reads and clears the operation log on worker threads and publishes the lines through the state;
 * clearing is awaited before the log is read again.
 */
#include "ui/pages/log/log_logic.h"

#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "ui/components/toast_utils.h"

#include <qcoro/qcorofuture.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent>

void LogLogic::onReady() {
    startDetached(load(), QStringLiteral("operation log"));
}

QCoro::Task<void> LogLogic::load() {
    // The controller may be destroyed while the read is awaited; the guarded pointer is then null
    // and the state is left alone.
    QPointer<LogLogic> self(this);
    QFuture<QStringList> reading =
        QtConcurrent::run([] { return loggerManager().readOperationLogs(); });
    const QStringList lines = co_await reading;
    if (self) {
        state.lines.set(lines);
    }
}

void LogLogic::copy() {
    QGuiApplication::clipboard()->setText(state.lines().join(QLatin1Char('\n')));
    ToastUtils::show(QStringLiteral("copy success"));
}

QCoro::Task<void> LogLogic::clear() {
    QPointer<LogLogic> self(this);
    QFuture<void> clearing = QtConcurrent::run([] { loggerManager().clearOperationLogs(); });
    co_await clearing;
    if (self) {
        auto reloading = load();
        co_await reloading;
    }
}
