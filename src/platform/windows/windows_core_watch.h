#pragma once

#include <QObject>
#include <functional>
#include <thread>

// The core watch: a thread of its own checks at once and then every 2 seconds whether the core
// runs, and each finding reaches `report` on the thread that created the watch. It ends by
// itself after reporting that the core is gone; destroying it ends it early.
class WindowsCoreWatch {
public:
    using Report = std::function<void(bool alive)>;

    explicit WindowsCoreWatch(Report report);
    ~WindowsCoreWatch();
    WindowsCoreWatch(const WindowsCoreWatch&) = delete;
    WindowsCoreWatch& operator=(const WindowsCoreWatch&) = delete;

private:
    // Receives the findings on the creating thread; findings still queued when it goes are
    // dropped with it. Declared before the thread, so the thread is joined first.
    QObject receiver_;
    std::jthread thread_;
};
