#include "platform/platform_native_utils.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windows_native_utils.h"
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_native_utils.h"
#endif

std::unique_ptr<PlatformNativeFunction> PlatformNativeUtils::platformNativeFunction;

void PlatformNativeUtils::init() {
#if defined(Q_OS_WIN)
    platformNativeFunction = std::make_unique<WindowsNativeUtils>();
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    platformNativeFunction = std::make_unique<LinuxNativeUtils>();
#else
    platformNativeFunction.reset();
#endif
}

PlatformNativeFunction& PlatformNativeUtils::front() {
    if (!platformNativeFunction) {
        throw NotImplementedError();
    }
    return *platformNativeFunction;
}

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
