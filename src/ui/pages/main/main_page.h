#pragma once

#include <QWidget>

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

private:
    void showTab(int index);

    MainLogic& logic_;
    HomeWidget* home_;
    SettingsWidget* settings_;
    QStackedWidget* tabs_;
    MainTabBar* tabBar_;
    MainTabButton* homeTab_;
    MainTabButton* settingsTab_;
};
