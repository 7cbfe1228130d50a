/*
 * Races a system host lookup against a timer and returns the addresses of whichever finishes
 * first, the timer giving an empty list.
 */
#include "network/host_lookup.h"

#include <qcoro/qcorofuture.h>
#include <QFuture>
#include <QHostInfo>
#include <QPromise>
#include <QTimer>
#include <memory>

QCoro::Task<QStringList> lookupHost(QString host, std::chrono::milliseconds limit) {
    if (host.isEmpty()) {
        co_return QStringList();
    }
    // Both callbacks share the promise, so it lives as long as either of them may still run.
    auto promise = std::make_shared<QPromise<QStringList>>();
    QFuture<QStringList> future = promise->future();
    promise->start();
    // Receives whichever comes first, the answer or the time limit; going away cancels both.
    auto* context = new QObject();
    const auto finish = [promise, context](const QStringList& addresses) {
        // deleteLater acts only on a later turn of the event loop, so the losing callback may
        // still arrive; this check drops its result.
        if (!promise->future().isFinished()) {
            promise->addResult(addresses);
            promise->finish();
        }
        context->deleteLater();
    };
    QHostInfo::lookupHost(host, context, [finish](const QHostInfo& info) {
        QStringList addresses;
        for (const QHostAddress& address : info.addresses()) {
            addresses << address.toString();
        }
        finish(addresses);
    });
    QTimer::singleShot(limit, context, [finish] { finish(QStringList()); });
    co_return co_await future;
}
