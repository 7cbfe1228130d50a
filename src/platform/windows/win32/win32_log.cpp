/*
 * Hands log lines to one replaceable sink and drops them while none is set. The sink runs under
 * the mutex, so it must not call Win32Log itself.
 */
#include "platform/windows/win32/win32_log.h"

#include <mutex>

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Win32Log::Sink& currentSink() {
    static Win32Log::Sink sink;
    return sink;
}

}  // namespace

void Win32Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void Win32Log::write(const std::string& utf8Line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(utf8Line);
    }
}
