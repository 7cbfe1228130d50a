#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <exception>
#include <utility>

namespace detached_task {
void logFailure(const QString& what, const QString& error);

template <typename T>
QCoro::Task<void> awaitLogged(QCoro::Task<T> task, QString what) {
    try {
        co_await task;
    } catch (const std::exception& error) {
        logFailure(what, QString::fromUtf8(error.what()));
    } catch (...) {
        logFailure(what, QStringLiteral("unknown exception"));
    }
}
}  // namespace detached_task

// Starts a task that nobody awaits. It outlives its caller (and the object that started it: it
// must guard or own whatever it touches), and whatever it throws is written to the operation log
// under `what` instead of being lost with the dropped task.
template <typename T>
void startDetached(QCoro::Task<T> task, QString what) {
    detached_task::awaitLogged(std::move(task), std::move(what));
}
