#include "app/nuvro_app.h"
#include "app/system_utils.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "support/desktop_sandbox.h"
#include "support/overlay_window.h"
#include "support/private_namespace.h"
#include "support/temp_install.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/info_dialog.h"
#include "ui/components/not_available_use_view.h"
#include "ui/components/overlay_host.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/main_logic.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_widget.h"
#include "ui/router/navigator.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

class TestNuvroApp : public QObject {
    Q_OBJECT

private:
    // The late start-up phase puts a launcher on the desktop: a scratch one.
    DesktopSandbox desktop;
    std::unique_ptr<TempInstall> install;
    std::unique_ptr<NuvroApp> app;

    MainPage* mainPage() { return qobject_cast<MainPage*>(app->navigator()->currentPage()); }

private slots:
    void initTestCase() { GlobalState::instance().init(true); }

    void init() {
        install = std::make_unique<TempInstall>();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        app = std::make_unique<NuvroApp>("en_US");
        app->resize(375, 667);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }

    void cleanup() {
        app.reset();
        install.reset();
    }

    void opensOnTheMainPage() {
        QCOMPARE(app->navigator()->routeStack(), QStringList({"/main"}));
        QVERIFY(mainPage());
        QVERIFY(qobject_cast<MainLogic*>(app->navigator()->currentLogic()));
    }

    void tabBarSwitchesTheTabs() {
        MainPage* page = mainPage();
        QCOMPARE(page->currentTab(), page->homeWidget());
        QVERIFY(page->tabButton(0)->isSelected());
        QTest::mouseClick(page->tabButton(1), Qt::LeftButton);
        QCOMPARE(page->currentTab(), page->settingsWidget());
        QVERIFY(page->tabButton(1)->isSelected());
        QVERIFY(!page->tabButton(0)->isSelected());
        QTest::mouseClick(page->tabButton(0), Qt::LeftButton);
        QCOMPARE(page->currentTab(), page->homeWidget());
    }

    void tabLabelsFollowTheLanguage() {
        MainPage* page = mainPage();
        auto name = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(name(page->tabButton(0)), QString("Home"));
        QCOMPARE(name(page->tabButton(1)), QString("Settings"));
        Language::currentLocale().set(QLocale(QLocale::Japanese, QLocale::Japan));
        QCOMPARE(page->tabButton(0)->text(), translate("home"));
        QCOMPARE(page->tabButton(1)->text(), translate("settings"));
        QVERIFY(page->tabButton(0)->text() != "Home");
    }

    void removedDeviceShowsTheOfflineDialog() {
        GlobalState& state = GlobalState::instance();
        state.signState.set(SignState::signIn());
        state.signState.set(SignState::offLine());
        auto* dialog = qobject_cast<InfoDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QString("Warn"));
        QCOMPARE(dialog->content(), QString("The device has been removed from the account."));
        QCOMPARE(state.signOutSteps().currentRoute(), QString("/main"));

        // The system's back action closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(app->overlays()->dialogs()->dialogCount(), 0);
        state.signState.set(SignState::signIn());
    }

    void lowerLayersReachTheToastAndTheRegionDialog() {
        ViewHooks::instance().toast("Get data is empty");
        QCOMPARE(app->overlays()->toasts()->toast()->text(), QString("Get data is empty"));
        ViewHooks::instance().notAvailableUseView();
        QVERIFY(qobject_cast<NotAvailableUseView*>(app->overlays()->dialogs()->topDialog()));
    }

    void lowerLayersGetTheAnswerOfAConfirmation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("back key") << "back" << false;
    }

    void lowerLayersGetTheAnswerOfAConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        std::optional<bool> result;
        QCoro::connect(ViewHooks::instance().confirm("Nuvro", "Wants to Use Browser to Sign In."),
                       this, [&result](bool value) { result = value; });
        auto* dialog = qobject_cast<ConfirmDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        if (answer == "confirm") {
            QTest::mouseClick(dialog->rightButton(), Qt::LeftButton);
        } else if (answer == "cancel") {
            QTest::mouseClick(dialog->leftButton(), Qt::LeftButton);
        } else {
            QTest::keyClick(app.get(), Qt::Key_Escape);
        }
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, confirmed);
        QVERIFY(!app->overlays()->dialogs()->topDialog());
    }

    void signedOutTheHomeTabLeadsToTheWebSignIn() {
        GlobalState& state = GlobalState::instance();
        state.signState.set(SignState::signOut());
        HomeStateButton* connect = mainPage()->homeWidget()->stateButton();
        QCOMPARE(connect->accessibleName(), QString("CONNECT"));

        QTest::mouseClick(connect, Qt::LeftButton);
        auto* dialog = qobject_cast<ConfirmDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->leftButton(), Qt::LeftButton);
        QTRY_VERIFY(!app->overlays()->dialogs()->topDialog());
        QVERIFY(!state.signInWaiting());
        QVERIFY(state.isUnConnected());
        state.signState.set(SignState::signIn());
    }

    // The close button only takes the window out of sight: into the tray, or, on a desktop
    // without one, down to the taskbar, which is noted once.
    void closingTheWindowKeepsTheClientRunning_data() {
        QTest::addColumn<bool>("tray");
        QTest::newRow("with a tray") << true;
        QTest::newRow("without a tray") << false;
    }
    void closingTheWindowKeepsTheClientRunning() {
        QFETCH(bool, tray);
        MainPage::hasSystemTray = [tray] { return tray; };
        GlobalState::instance().connectState.set(ConnectState::connected);
        for (int close = 0; close < 2; ++close) {
            app->show();
            app->showNormal();
            QVERIFY(!app->close());
            QCOMPARE(app->isVisible(), !tray);
            QCOMPARE(app->isMinimized(), !tray);
        }
        const QStringList log = logMessages(install->logRecords());
        QCOMPARE(log.count("onWindowClose"), 2);
        QCOMPARE(log.filter("no system tray").size(), tray ? 0 : 1);
        QVERIFY(GlobalState::instance().isConnected());
        GlobalState::instance().connectState.set(ConnectState::unConnected);
        MainPage::hasSystemTray = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
        app->showNormal();
    }

    void minimisingAndRestoringAreLogged() {
        app->showMinimized();
        app->showNormal();
        QCOMPARE(logMessages(install->logRecords()).count("onWindowMinimize"), 2);
    }

    void theTrayShowsAndHidesTheWindow() {
        SystemUtils::initSystemTray(app.get());
        QSystemTrayIcon* tray = SystemUtils::getTray();
        QVERIFY(tray->toolTip().isEmpty());
        const QList<QAction*> actions = tray->contextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        actions.at(1)->trigger();
        QVERIFY(!app->isVisible());
        actions.at(0)->trigger();
        QVERIFY(app->isVisible());

        app->hide();
        emit tray->activated(QSystemTrayIcon::Context);
        QVERIFY(!app->isVisible());
        emit tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(app->isVisible());
        const QStringList log = logMessages(install->logRecords());
        QVERIFY(log.contains("eventName: right-click"));
        QVERIFY(log.contains("eventName: click"));
        SystemUtils::closeTray();
    }

    void backNeverLeavesTheMainPage() {
        app->systemBack();
        QTest::keyClick(app.get(), Qt::Key_Escape);
        QCOMPARE(app->navigator()->routeStack(), QStringList({"/main"}));
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestNuvroApp, QApplication>(argc, argv);
}
#include "tst_nuvro_app.moc"
