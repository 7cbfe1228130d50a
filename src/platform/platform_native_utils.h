#pragma once

#include "platform/platform_native_function.h"

#include <memory>

// The native front of this platform behind one static facade. Chosen once by init during the
// environment phase of start-up and never replaced; every call is forwarded to it, and with no
// front (a platform the client does not serve) every call fails with NotImplementedError.
class PlatformNativeUtils {
public:
    // The chosen front. Set by init; tests put a front of their own here.
    static std::unique_ptr<PlatformNativeFunction> platformNativeFunction;

    // Takes the native functions of the current platform front.
    static void init();

    static QCoro::Task<bool> startConnect();
    static QCoro::Task<bool> closeConnect();
    static QCoro::Task<bool> updateConnect();
    static QCoro::Task<QString> getDeviceID();
    static QCoro::Task<QString> getDeviceName();
    static QCoro::Task<QString> getDeviceBrand();
    static QCoro::Task<QString> getSystemVersion();
    static QCoro::Task<QString> getConfigDirPath();

    // Native code on phones keeps its own WebSocket and its own idea of the foreground; the
    // desktop fronts have neither, so these two do nothing here.
    static void setWebSocketUrl() {}
    static void backDeskTop() {}

private:
    static PlatformNativeFunction& front();
};
