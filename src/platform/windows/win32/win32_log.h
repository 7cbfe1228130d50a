#pragma once

#include <functional>
#include <string>

// The Win32 layer writes its diagnostics through one sink. The client points it at the operation
// log at start-up; tests point it at a list of lines. Without a sink, lines are dropped.
class Win32Log {
public:
    using Sink = std::function<void(const std::string& utf8Line)>;

    static void setSink(Sink sink);
    // Safe from any thread; the sink is called under a lock, one line at a time.
    static void write(const std::string& utf8Line);
};
