/*
 * Turns SIGINT and SIGTERM into calls on the event loop. The handler writes a byte to a socket
 * pair, a notifier reads it on the Qt side, and the first byte runs the given quit function while
 * a later one ends the loop at once. On systems other than Unix the constructor does nothing.
 */
#include "app/quit_on_signals.h"

#include <QCoreApplication>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace {
// Global because a signal handler receives no context pointer.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Little else is allowed inside a signal handler; write() is async-signal-safe, Qt calls are
    // not.
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}
}  // namespace

void QuitOnSignals::endEventLoop() {
    // Not quit(): that asks the windows to close first, and the main window only hides.
    QCoreApplication::exit(0);
}

QuitOnSignals::QuitOnSignals(std::function<void()> quit, QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        // Leaves before the handlers are installed, so the signals keep their earlier effect.
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this,
            [quit = std::move(quit), signalled = false]() mutable {
                char byte = 0;
                [[maybe_unused]] auto read = ::read(signalPipe[0], &byte, 1);
                // A second signal does not wait for a quit that is still running.
                if (std::exchange(signalled, true)) {
                    endEventLoop();
                } else {
                    quit();
                }
            });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
#else
QuitOnSignals::QuitOnSignals(std::function<void()>, QObject* parent) : QObject(parent) {}
#endif
