/*
 * Runs the tray icon and the way out of the client. initSystemTray() stores the window and
 * connects the menu to handlers, which look the window up again at each event. Icon and window are
 * held in static QPointers that turn null when the object is deleted, so the handlers test before
 * use. "Exit" starts exit() as a detached task, which logs and awaits quit(); that closes a
 * connection, if there is one, before it calls closeApp().
 */
#include "app/system_utils.h"

#include "app/window_front.h"
#include "base/detached_task.h"
#include "base/logger_manager.h"
#include "global/global_state.h"
#include "platform/platform_native_utils.h"
#include "ui/components/close_app.h"
#include "ui/components/dialog_utils.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

void log(const QString& message) {
    loggerManager().writeOperationLog(message);
}

// Gives the word logged for a tray event; a reason outside the listed ones also ends as "unknown".
QString eventName(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return QStringLiteral("click");
        case QSystemTrayIcon::Context:
            return QStringLiteral("right-click");
        case QSystemTrayIcon::DoubleClick:
            return QStringLiteral("double-click");
        case QSystemTrayIcon::MiddleClick:
            return QStringLiteral("middle-click");
        case QSystemTrayIcon::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

}  // namespace

// Returned by reference so that getTray() can store a new icon in it.
QPointer<QSystemTrayIcon>& SystemUtils::tray() {
    static QPointer<QSystemTrayIcon> icon;
    return icon;
}

QPointer<QWidget>& SystemUtils::window() {
    static QPointer<QWidget> shown;
    return shown;
}

// Needs the QApplication to exist, as it becomes the icon's parent. After closeTray() the pointer
// is null again, so the next call makes a new icon.
QSystemTrayIcon* SystemUtils::getTray() {
    if (!tray()) {
        tray() = new QSystemTrayIcon(QIcon(QStringLiteral(":/assets/app_icon.png")), qApp);
    }
    return tray();
}

void SystemUtils::initSystemTray(QWidget* shownWindow) {
    window() = shownWindow;
    QSystemTrayIcon* icon = getTray();
    // The labels are these English words in every language.
    auto* menu = new QMenu;
    // setContextMenu() does not take ownership and the menu has no parent, so its life is tied to
    // the icon here.
    QObject::connect(icon, &QObject::destroyed, menu, &QObject::deleteLater);
    QObject::connect(menu->addAction(QStringLiteral("Show")), &QAction::triggered, icon, [] {
        if (window()) {
            bringWindowToFront(window());
        }
    });
    QObject::connect(menu->addAction(QStringLiteral("Hide")), &QAction::triggered, icon, [] {
        if (window()) {
            window()->hide();
        }
    });
    // A menu handler cannot await, so the coroutine is started detached.
    QObject::connect(menu->addAction(QStringLiteral("Exit")), &QAction::triggered, icon,
                     [] { startDetached(exit(), QStringLiteral("exit")); });
    // The icon opens this menu itself on a right click.
    icon->setContextMenu(menu);
    QObject::connect(icon, &QSystemTrayIcon::activated, icon,
                     [](QSystemTrayIcon::ActivationReason reason) {
                         log(QStringLiteral("eventName: ") + eventName(reason));
                         if (reason == QSystemTrayIcon::Trigger && window()) {
                             bringWindowToFront(window());
                         }
                     });
    icon->show();
}

void SystemUtils::closeTray() {
    // Deleting null does nothing, so a second call is harmless; the QPointer clears itself.
    delete tray();
}

QCoro::Task<void> SystemUtils::exit() {
    log(QStringLiteral("click exit"));
    co_await quit();
}

QCoro::Task<void> SystemUtils::quit() {
    if (GlobalState::instance().isConnected()) {
        // A connected state means that this platform's front started the core.
        DialogUtils::showLoading();
        // The core is stopped before closeApp(), while the event loop can still resume this
        // coroutine.
        co_await PlatformNativeUtils::closeConnect();
        auto dismissal = DialogUtils::dismissDialog();
        co_await dismissal;
    }
    closeApp();
}
