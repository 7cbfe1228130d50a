/*
 * Prepares the process before the first screen: stores the environment, registers the URL scheme,
 * places and shows the window, then sets up the tray, the native channel, the sign-out hook, the
 * paths and the client manager. The steps share one try block and run in the order written, so a
 * throwing step leaves those after it undone.
 */
#include "app/system_utils.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/channel_utils.h"
#include "platform/client_manager.h"
#include "platform/platform_native_utils.h"

#if defined(Q_OS_WIN)
#include "platform/windows/windows_native_utils.h"
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include "platform/linux/linux_desktop_integration.h"
#endif

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <exception>

namespace {
constexpr QSize kDesignWindowSize(375, 667);
}

void AppConfig::init(const Environment& env, QWidget* window) {
    try {
        // Stored first because the scheme registration and the window title read it from this
        // member.
        environment = env;
        registerUrlScheme();
        initWindowManager(window);
        SystemUtils::initSystemTray(window);
        ChannelUtils::init();
        PlatformNativeUtils::init();
        // A sign-out stops a running or starting core through the front chosen here.
        GlobalState::instance().signOutSteps().closeConnect = [] {
            PlatformNativeUtils::closeConnect();
        };
        PathConstant::init();
        ClientManager::init();
    } catch (const std::exception&) {
        // The rest of the phase is abandoned without a message; the window still opens.
    }
}

void AppConfig::registerUrlScheme() {
#if defined(Q_OS_WIN)
    WindowsNativeUtils::registerUrlScheme(environment.urlScheme);
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    LinuxDesktopIntegration::registerUrlScheme(environment.urlScheme, environment.appName);
#endif
}

void AppConfig::initWindowManager(QWidget* window) {
    // init() catches this, so a null window also leaves the tray, the hook and the paths not set
    // up.
    if (!window) {
        throw std::runtime_error("no window to manage");
    }
    window->setWindowTitle(environment.appName);
    window->setMinimumSize(kDesignWindowSize);
    window->resize(kDesignWindowSize);
    // Centred in the area the desktop leaves free: for 1920x1040 at the origin the centre is (959,
    // 519), which puts the top left corner at (772, 186). Without a screen the position is left as
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), kDesignWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
}
