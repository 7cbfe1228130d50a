#include "app/environment_phase.h"

#include "app/system_utils.h"
#include "base/config_dir_migration.h"
#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/channel_utils.h"
#include "platform/client_manager.h"
#include "platform/platform_front.h"
#include "platform/platform_native_utils.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWidget>
#include <exception>

namespace {
constexpr QSize kDesignWindowSize(375, 667);
}

void EnvironmentPhase::run(const Environment& environment, QWidget* window) {
    try {
        AppConfig::instance().environment = environment;
        // A URL of the scheme opened later starts this executable with the URL as its argument.
        PlatformFront::current().registerUrlScheme(environment.urlScheme, environment.appName);
        initWindowManager(window);
        SystemUtils::initSystemTray(window);
        ChannelUtils::init();
        PlatformNativeUtils::init();
        // A sign-out stops a running or starting core through the front chosen here.
        GlobalState::instance().signOutSteps().closeConnect = [] {
            startDetached(PlatformNativeUtils::closeConnect(), QStringLiteral("closeConnect"));
        };
        PathConstant::init();
        ConfigDirMigration::run();
        ClientManager::init();
    } catch (const std::exception& error) {
        // The rest of the phase is abandoned without a message; the window still opens.
        loggerManager().writeOperationLog(
            QStringLiteral("environment phase abandoned: ") + QString::fromUtf8(error.what()),
            LogLevel::error);
    }
}

void EnvironmentPhase::initWindowManager(QWidget* window) {
    if (!window) {
        throw std::runtime_error("no window to manage");
    }
    window->setWindowTitle(AppConfig::instance().environment.appName);
    // Every window, the task bar and the tray show the application's icon.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/app_icon.png")));
    window->setMinimumSize(kDesignWindowSize);
    window->resize(kDesignWindowSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), kDesignWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->activateWindow();
}
