/*
 * Looks up the core on its own thread, sleeping between looks on a condition that the destructor
 * signals.
 */
#include "platform/linux/core_watch.h"

CoreWatch::CoreWatch(Lookup lookup, std::chrono::milliseconds interval, QObject* parent)
    : QThread(parent), lookup_(std::move(lookup)), interval_(interval) {}

CoreWatch::~CoreWatch() {
    {
        // Holding the mutex keeps the wake-up from falling between pause()'s check of the flag and
        // its sleep.
        const QMutexLocker lock(&mutex_);
        ending_ = true;
        wake_.wakeAll();
    }
    wait();
}

void CoreWatch::run() {
    do {
        const ProcessLookup lookup = lookup_();
        if (lookup.failed) {
            emit lookupFailed(lookup.error);
            // In a do-while this jumps to the condition, so pause() still runs before the next
            // look.
            continue;
        }
        const bool alive = lookup.pid != -1;
        emit reported(alive);
        if (!alive) {
            return;
        }
    } while (pause());
}

bool CoreWatch::pause() {
    QMutexLocker lock(&mutex_);
    if (!ending_) {
        wake_.wait(&mutex_, QDeadlineTimer(interval_));
    }
    return !ending_;
}
