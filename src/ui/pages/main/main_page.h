#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class HomeWidget;
class MainLogic;
class MainTabBar;
class MainTabButton;
class QStackedWidget;
class SettingsWidget;

// The main page: the home and settings tabs, switched by the tab bar at the bottom.
class MainPage : public QWidget {
    Q_OBJECT
public:
    explicit MainPage(MainLogic& logic, QWidget* parent = nullptr);

    HomeWidget* homeWidget() const { return home_; }
    SettingsWidget* settingsWidget() const { return settings_; }
    QWidget* currentTab() const;
    MainTabButton* tabButton(int index) const;
    MainTabBar* tabBar() const { return tabBar_; }

    // Whether the desktop shows the tray icon. The close button hides the window to the tray;
    // without a tray it minimises the window instead, so that its taskbar entry (or a second
    // start of the client) brings it back. Tests put a desktop of their own here.
    static std::function<bool()> hasSystemTray;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTab(int index);
    void closeToTray(QWidget* window);

    MainLogic& logic_;
    HomeWidget* home_;
    SettingsWidget* settings_;
    QStackedWidget* tabs_;
    MainTabBar* tabBar_;
    MainTabButton* homeTab_;
    MainTabButton* settingsTab_;
    QPointer<QWidget> watchedWindow_;
};
