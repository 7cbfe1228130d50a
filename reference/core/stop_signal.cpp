/*
 * Turns a console event or a signal into a call of the stop handler inside the io_context. On
 * Windows the system calls a plain function, which finds the handler and the context through
 * globals, so one StopSignal can be active at a time. Elsewhere a signal_set owned by the object
 * does the waiting.
 */
#include "stop_signal.h"

#include <asio/post.hpp>

#ifdef _WIN32
#include <windows.h>

#include <atomic>

namespace {

// The console control handler runs on a thread of its own, outside any object.
std::atomic<StopSignal::Handler*> activeHandler{nullptr};
std::atomic<asio::io_context*> activeContext{nullptr};
std::atomic<bool> interruptIgnored{false};

BOOL WINAPI onConsoleControl(DWORD event) {
    const char* reason = nullptr;
    switch (event) {
        case CTRL_C_EVENT:
            // TRUE marks the event as handled, so the system's default action, ending the process,
            // does not follow.
            if (interruptIgnored) {
                return TRUE;
            }
            reason = "Ctrl+C";
            break;
        case CTRL_BREAK_EVENT:
            reason = "Ctrl+Break";
            break;
        case CTRL_CLOSE_EVENT:
            reason = "console close";
            break;
        default:
            return FALSE;
    }
    asio::io_context* io = activeContext;
    StopSignal::Handler* handler = activeHandler;
    if (!io || !handler) {
        return FALSE;
    }
    asio::post(*io, [handler, reason] { (*handler)(reason); });
    return TRUE;
}

}  // namespace

struct StopSignal::Impl {
    Handler onStop;
};

StopSignal::StopSignal(asio::io_context& io, bool ignoreInterrupt, Handler onStop)
    : impl_(std::make_unique<Impl>(Impl{std::move(onStop)})) {
    // The globals are set before the function is registered, so an event arriving at once finds
    // them filled.
    interruptIgnored = ignoreInterrupt;
    activeHandler = &impl_->onStop;
    activeContext = &io;
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

StopSignal::~StopSignal() {
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    activeHandler = nullptr;
    activeContext = nullptr;
}

#else
#include <asio/signal_set.hpp>
#include <csignal>

struct StopSignal::Impl {
    explicit Impl(asio::io_context& io) : signals(io) {}
    asio::signal_set signals;
};

StopSignal::StopSignal(asio::io_context& io, bool ignoreInterrupt, Handler onStop)
    : impl_(std::make_unique<Impl>(io)) {
    impl_->signals.add(SIGTERM);
    if (ignoreInterrupt) {
        std::signal(SIGINT, SIG_IGN);
    } else {
        impl_->signals.add(SIGINT);
    }
    // Waits once, so only the first signal reaches the handler. The outstanding wait also keeps
    // run() from returning for lack of work.
    impl_->signals.async_wait(
        [handler = std::move(onStop)](const std::error_code& error, int number) {
            if (!error) {
                handler(number == SIGINT ? "SIGINT" : "SIGTERM");
            }
        });
}

StopSignal::~StopSignal() = default;

#endif
