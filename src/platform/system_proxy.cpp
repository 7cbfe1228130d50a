/*
 * Passes the withdrawal to the platform's own proxy helper, picked at compile time; on other
 * platforms cancel does nothing.
 */
#include "platform/system_proxy.h"

#if defined(Q_OS_WIN)
#include "platform/windows/win32/windows_reg_utils.h"
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_proxy_utils.h"
#endif

void SystemProxy::cancel() {
#if defined(Q_OS_WIN)
    WindowsRegUtils::cancelProxy();
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    LinuxProxyUtils::cancelProxy();
#endif
}
