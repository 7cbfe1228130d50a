#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>

class QSystemTrayIcon;
class QWidget;

// The tray icon of the client and its menu: "Show", "Hide" and "Exit". One per process.
class SystemUtils {
public:
    // The tray icon; created on first use, without title or tooltip.
    static QSystemTrayIcon* getTray();
    // Creates the tray icon and its menu for `window` and shows it. Every event of the icon is
    // logged; a click shows the window.
    static void initSystemTray(QWidget* window);
    // Removes the tray icon.
    static void closeTray();

    // The menu's "Exit": logged, then quit().
    static QCoro::Task<void> exit();
    // Stops a connected core (and withdraws its system proxy) behind the loading indicator, then
    // ends the client.
    static QCoro::Task<void> quit();

private:
    static QPointer<QSystemTrayIcon>& tray();
    static QPointer<QWidget>& window();
};
