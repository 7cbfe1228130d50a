#include "app/global.h"

#include "config/app_config.h"
#include "engine/db_utils.h"
#include "platform/platform_native_utils.h"

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_desktop_integration.h"
#include "platform/linux/linux_network_utils.h"
#include "platform/linux/linux_process_utils.h"
#endif

QCoro::Task<void> Global::init() {
    static bool started = false;
    if (started) {
        co_return;
    }
    started = true;
    PlatformNativeUtils::setWebSocketUrl();
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // At most one core runs: one left over from an earlier run of the client ends now.
    LinuxProcessUtils::killProcessByName();
    LinuxNetworkUtils::listenNetwork();
    LinuxDesktopIntegration::createShortcut(AppConfig::instance().environment.appName);
#endif
    co_await DBUtils::initMMDB();
}
