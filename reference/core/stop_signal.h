#pragma once

#include <asio/io_context.hpp>
#include <functional>
#include <memory>
#include <string>

// Calls `onStop` on the io_context's thread when the core is asked to end: the console
// interrupt (SIGINT, or Ctrl+C on the core's console on Windows) unless it is ignored, and the
// termination request (SIGTERM; on Windows Ctrl+Break and closing the console).
class StopSignal {
public:
    using Handler = std::function<void(const std::string& reason)>;
    StopSignal(asio::io_context& io, bool ignoreInterrupt, Handler onStop);
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
