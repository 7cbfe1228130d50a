/*
 * Joins the two tabs, the tab bar and the top-level window's close and minimise handling. A click
 * or key in the tab bar goes to MainLogic::switchTab, which sets state.tabIndex; the listener on
 * that value then calls showTab, which moves the stack and the bar together. Window events arrive
 * through an event filter that showEvent installs, because the window is known for certain only
 * once the page is shown.
 */
#include "ui/pages/main/main_page.h"

#include "base/logger_manager.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/texts.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/main_logic.h"
#include "ui/pages/main/main_tab_bar.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_widget.h"

#include <QGuiApplication>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {
QString lifecycleName(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            return QStringLiteral("resumed");
        case Qt::ApplicationInactive:
            return QStringLiteral("inactive");
        case Qt::ApplicationHidden:
            return QStringLiteral("hidden");
        case Qt::ApplicationSuspended:
            return QStringLiteral("paused");
    }
    // Reached only by a value outside the four enumerators.
    return QStringLiteral("inactive");
}
}  // namespace

MainPage::MainPage(MainLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(background);

    home_ = new HomeWidget;
    settings_ = new SettingsWidget;
    // Switched only through the tab bar.
    tabs_ = new QStackedWidget(this);
    // The order of adding must match MainState: home is 0 and settings is 1, here and in the tab
    // bar below. The same index is used for both, so a different order in one of them would show
    // the wrong tab.
    tabs_->addWidget(home_);
    tabs_->addWidget(settings_);

    tabBar_ = new MainTabBar(this);
    homeTab_ = tabBar_->addTab(QStringLiteral(":/svg/tab_icon_home.svg"));
    settingsTab_ = tabBar_->addTab(QStringLiteral(":/svg/tab_icon_settings.svg"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabs_, 1);
    column->addWidget(tabBar_);

    connect(tabBar_, &MainTabBar::tabChosen, this, [this](int index) { logic_.switchTab(index); });
    // Shows the starting tab from the state; the listener on the next line takes care of later
    // changes.
    showTab(logic_.state.tabIndex());
    logic_.state.tabIndex.listen(this, [this](int index) { showTab(index); });

    bindTexts(this, [this] {
        homeTab_->setLabel(translate("home"));
        settingsTab_->setLabel(translate("settings"));
    });

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [](Qt::ApplicationState state) {
                loggerManager().writeOperationLog(QStringLiteral("didChangeAppLifecycleState----") +
                                                  lifecycleName(state));
            });
}

void MainPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's close button and its minimising are the main page's to handle.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
}

std::function<bool()> MainPage::hasSystemTray = &QSystemTrayIcon::isSystemTrayAvailable;

bool MainPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watchedWindow_) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Close) {
        // The window only goes out of sight; the client, and its connection, keep running.
        event->ignore();
        closeToTray(watchedWindow_);
        // Returning true stops the event here, so the window's own close handler does not run.
        return true;
    }
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool minimised = watchedWindow_->isMinimized();
        // Maximising also changes the window state. Comparing the old and new minimised flags logs
        // a change in either direction, while going from normal to maximised has false on both
        // sides and writes nothing.
        if (minimised != change->oldState().testFlag(Qt::WindowMinimized)) {
            loggerManager().writeOperationLog(QStringLiteral("onWindowMinimize"));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainPage::closeToTray(QWidget* window) {
    loggerManager().writeOperationLog(QStringLiteral("onWindowClose"));
    if (hasSystemTray()) {
        window->hide();
        return;
    }
    // Static, so the explanation is logged once per process, however often the window is closed.
    static bool hinted = false;
    if (!hinted) {
        hinted = true;
        loggerManager().writeOperationLog(
            QStringLiteral("no system tray: the window is minimised instead of hidden; starting "
                           "the client again brings it back"));
    }
    window->showMinimized();
}

void MainPage::showTab(int index) {
    tabs_->setCurrentIndex(index);
    tabBar_->setCurrentIndex(index);
}

QWidget* MainPage::currentTab() const {
    return tabs_->currentWidget();
}

// An index other than kHomeTab gives the settings button, with no range check.
MainTabButton* MainPage::tabButton(int index) const {
    return index == MainState::kHomeTab ? homeTab_ : settingsTab_;
}
