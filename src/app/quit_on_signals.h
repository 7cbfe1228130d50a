#pragma once

#include <QObject>
#include <functional>

// Ends the program cleanly on SIGINT and SIGTERM, so that a service manager or a terminal stops
// it the same way as its own exit does. The first signal runs `quit`; a second one, while that
// is still under way, leaves the event loop at once.
class QuitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignals(std::function<void()> quit = endEventLoop, QObject* parent = nullptr);

    static void endEventLoop();
};
