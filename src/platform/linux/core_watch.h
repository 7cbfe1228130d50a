#pragma once

#include "platform/linux/linux_process_utils.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <chrono>
#include <functional>

// Watches the core on a thread of its own: one look at once, then one every interval, each
// reported as `reported(alive)` on the owner's thread; after the first report that the core is
// gone the watch ends. A look that fails (the process list cannot be read) proves nothing either
// way: it is reported through `lookupFailed` and the watch goes on.
class CoreWatch : public QThread {
    Q_OBJECT

public:
    using Lookup = std::function<ProcessLookup()>;
    static constexpr std::chrono::milliseconds kInterval{2000};

    explicit CoreWatch(Lookup lookup = &LinuxProcessUtils::getProcessId,
                       std::chrono::milliseconds interval = kInterval, QObject* parent = nullptr);
    // Ends the watch early (the client is closing) and waits for its thread.
    ~CoreWatch() override;

signals:
    void reported(bool alive);
    void lookupFailed(const QString& error);

protected:
    void run() override;

private:
    // Sleeps one interval; false when the watch is being ended.
    bool pause();

    const Lookup lookup_;
    const std::chrono::milliseconds interval_;
    QMutex mutex_;
    QWaitCondition wake_;
    bool ending_ = false;
};
