/*
 * Holds the chosen native front and forwards each call to it. init must run, or a front be
 * assigned, before the forwarding calls; init takes a new object from PlatformFront::current and
 * drops the one held before.
 */
#include "platform/platform_native_utils.h"

#include "platform/platform_front.h"

std::unique_ptr<PlatformNativeFunction> PlatformNativeUtils::platformNativeFunction;

void PlatformNativeUtils::init() {
    platformNativeFunction = PlatformFront::current().createNativeFunction();
}

PlatformNativeFunction& PlatformNativeUtils::front() {
    if (!platformNativeFunction) {
        throw NotImplementedError();
    }
    return *platformNativeFunction;
}

// front() runs inside the coroutine, so its NotImplementedError is kept in the task and reaches
// the caller on co_await, not at the call.
QCoro::Task<bool> PlatformNativeUtils::startConnect() {
    co_return co_await front().startConnect();
}

QCoro::Task<bool> PlatformNativeUtils::closeConnect() {
    co_return co_await front().closeConnect();
}

QCoro::Task<bool> PlatformNativeUtils::updateConnect() {
    co_return co_await front().updateConnect();
}

QCoro::Task<QString> PlatformNativeUtils::getDeviceID() {
    co_return co_await front().getDeviceID();
}

QCoro::Task<QString> PlatformNativeUtils::getDeviceName() {
    co_return co_await front().getDeviceName();
}

QCoro::Task<QString> PlatformNativeUtils::getDeviceBrand() {
    co_return co_await front().getDeviceBrand();
}

QCoro::Task<QString> PlatformNativeUtils::getSystemVersion() {
    co_return co_await front().getSystemVersion();
}

QCoro::Task<QString> PlatformNativeUtils::getConfigDirPath() {
    co_return co_await front().getConfigDirPath();
}
