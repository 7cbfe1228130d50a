#include "app/global.h"

#include "base/logger_manager.h"
#include "config/app_config.h"
#include "engine/db_utils.h"
#include "platform/platform_native_utils.h"
#include "support/update_utils.h"

#if defined(Q_OS_WIN)
#include "platform/windows/win32/windows_process_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"
#include "platform/windows/windows_native_utils.h"
#include "platform/windows/windows_network_utils.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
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
    UpdateUtils::deleteUpdateBackup();
#if defined(Q_OS_WIN)
    // The process query is a blocking WMI round; it runs off the UI thread. A failed query leaves
    // a leftover core alone rather than ending the late phase.
    co_await QtConcurrent::run([] {
        try {
            WindowsProcessUtils::killProcessByName();
        } catch (const WmiError& error) {
            loggerManager().writeOperationLog(
                QStringLiteral("查找加速进程失败---") + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
    });
    WindowsNetworkUtils::listenNetwork();
    // Started, not awaited: nothing later depends on the shortcut.
    WindowsNativeUtils::createShortcut();
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // At most one core runs: one left over from an earlier run of the client ends now.
    LinuxProcessUtils::killProcessByName();
    LinuxNetworkUtils::listenNetwork();
    LinuxDesktopIntegration::createShortcut(AppConfig::instance().environment.appName);
#endif
    co_await DBUtils::initMMDB();
}
