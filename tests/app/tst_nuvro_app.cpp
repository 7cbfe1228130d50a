/*
 * Drives the whole client window as a user would, by mouse, keyboard, tray and accessibility tree,
 * and checks the main page, its dialogs and the log. Each test gets a fresh scratch installation
 * and a fresh window in English, while GlobalState is set up once and shared by all tests. Tests
 * therefore change its sign or connection state, watch the window react, and put the state back
 * before they end. Code below the user interface is reached through ViewHooks, whose calls must
 * surface in the window's overlay host.
 */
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
#include "ui/pages/main/main_tab_bar.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_widget.h"
#include "ui/router/navigator.h"

#include <QAccessible>
#include <QAccessibleInterface>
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
    // Declared before app, so that even without cleanup the window is destroyed before the
    // installation it works in.
    std::unique_ptr<TempInstall> install;
    std::unique_ptr<NuvroApp> app;

    // Null when the current page is of another type. The page belongs to the window of the running
    // test, so a pointer to it must not be kept across tests.
    MainPage* mainPage() { return qobject_cast<MainPage*>(app->navigator()->currentPage()); }

    // Presses `key` where the focus is, as a keyboard user does.
    static void press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        // A failing check here returns from press only; the failure is recorded, but the calling
        // test runs on.
        QVERIFY(focus);
        QTest::keyClick(focus, key);
    }

    // Every node of the tree below `iface` that a reader would stop at without hearing a name:
    // a focusable one, or a shown picture, line or frame that says nothing (decoration left in
    // the tree). Texts read themselves; an empty plain container is only filler.
    static void collectUnnamed(QAccessibleInterface* iface, QStringList& found) {
        const QAccessible::State state = iface->state();
        const bool named = !iface->text(QAccessible::Name).isEmpty();
        const QAccessible::Role role = iface->role();
        // A leaf without a name counts even when it cannot take the focus. Static text and plain
        // client areas are let off, and so is anything invisible.
        const bool silentLeaf = iface->childCount() == 0 && !state.invisible &&
                                role != QAccessible::StaticText && role != QAccessible::Client;
        if (!named && (state.focusable || silentLeaf)) {
            // The class name goes into the failure message, so the offending widget can be found
            // from the test output.
            found << QString::fromLatin1(iface->object()->metaObject()->className());
        }
        // Children are searched even when the parent is named or already reported, so one run
        // lists all the gaps.
        for (int i = 0; i < iface->childCount(); ++i) {
            collectUnnamed(iface->child(i), found);
        }
    }

private slots:
    // Runs once for the whole class, so state set on GlobalState lasts from one test to the next.
    void initTestCase() { GlobalState::instance().init(true); }

    void init() {
        // The order matters: the installation and the language must be in place before the window
        // is built, as it may read files and texts while it is constructed.
        install = std::make_unique<TempInstall>();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        app = std::make_unique<NuvroApp>("en_US");
        app->resize(375, 667);
        app->show();
        // Clicks and focus changes need a window that is really on screen, so no test starts
        // before it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }

    void cleanup() {
        // The window goes first, while the files it may still write to exist.
        app.reset();
        install.reset();
    }

    void opensOnTheMainPage() {
        QCOMPARE(app->navigator()->routeStack(), QStringList({"/main"}));
        QVERIFY(mainPage());
        // The navigator pairs the page with its logic object, so both must be of the main page's
        // types.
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
        // Reads the name as a screen reader gets it, through the accessibility interface and not
        // the widget's own text.
        auto name = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
        };
        QCOMPARE(name(page->tabButton(0)), QString("Home"));
        QCOMPARE(name(page->tabButton(1)), QString("Settings"));
        // The buttons already exist at this point, so their labels have to change in place.
        Language::currentLocale().set(QLocale(QLocale::Japanese, QLocale::Japan));
        QCOMPARE(page->tabButton(0)->text(), translate("home"));
        QCOMPARE(page->tabButton(1)->text(), translate("settings"));
        // The two comparisons above would also pass if translate still gave English; this one
        // proves that the text really changed.
        QVERIFY(page->tabButton(0)->text() != "Home");
    }

    void removedDeviceShowsTheOfflineDialog() {
        GlobalState& state = GlobalState::instance();
        // The dialog belongs to the change from signed in to offline, so the signed-in state is
        // set first to make that a real transition.
        state.signState.set(SignState::signIn());
        state.signState.set(SignState::offLine());
        auto* dialog = qobject_cast<InfoDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QString("Warn"));
        QCOMPARE(dialog->content(), QString("The device has been removed from the account."));
        // The sign-out steps still name the main page: being removed shows a dialog over it and
        // does not navigate away.
        QCOMPARE(state.signOutSteps().currentRoute(), QString("/main"));

        // The system's back action closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(app->overlays()->dialogs()->dialogCount(), 0);
        // GlobalState outlives this window, so the signed-in state that other tests start from is
        // restored.
        state.signState.set(SignState::signIn());
    }

    void lowerLayersReachTheToastAndTheRegionDialog() {
        ViewHooks::instance().toast("Get data is empty");
        QCOMPARE(app->overlays()->toasts()->toast()->text(), QString("Get data is empty"));
        ViewHooks::instance().notAvailableUseView();
        // The toast and the dialog are kept by separate overlays, so showing one does not stop the
        // other.
        QVERIFY(qobject_cast<NotAvailableUseView*>(app->overlays()->dialogs()->topDialog()));
    }

    void lowerLayersGetTheAnswerOfAConfirmation_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        // Dismissing the question counts as no, the same answer as the cancel button.
        QTest::newRow("back key") << "back" << false;
    }

    void lowerLayersGetTheAnswerOfAConfirmation() {
        QFETCH(QString, answer);
        QFETCH(bool, confirmed);
        // Starts empty, so an answer of false can be told from no answer yet.
        std::optional<bool> result;
        // confirm returns a coroutine task at once and finishes when the user answers; the
        // callback then stores the value. The dialog is already open when this call returns.
        QCoro::connect(ViewHooks::instance().confirm("Nuvro", "Wants to Use Browser to Sign In."),
                       this, [&result](bool value) { result = value; });
        auto* dialog = qobject_cast<ConfirmDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        if (answer == "confirm") {
            QTest::mouseClick(dialog->rightButton(), Qt::LeftButton);
        } else if (answer == "cancel") {
            QTest::mouseClick(dialog->leftButton(), Qt::LeftButton);
        } else {
            // The key goes to the main window and not to the dialog, so the window itself must
            // pass the back action on to the top dialog.
            QTest::keyClick(app.get(), Qt::Key_Escape);
        }
        // The coroutine may only resume from the event loop, so the result is waited for and not
        // read straight away.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, confirmed);
        QVERIFY(!app->overlays()->dialogs()->topDialog());
    }

    void signedOutTheHomeTabLeadsToTheWebSignIn() {
        GlobalState& state = GlobalState::instance();
        state.signState.set(SignState::signOut());
        HomeStateButton* connect = mainPage()->homeWidget()->stateButton();
        // The name of the button depends on the sign state, so this also shows that the home tab
        // has followed the change.
        QCOMPARE(connect->accessibleName(), QString("CONNECT"));

        QTest::mouseClick(connect, Qt::LeftButton);
        auto* dialog = qobject_cast<ConfirmDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->leftButton(), Qt::LeftButton);
        // Waits for the dialog to go before reading the state, as the logic behind the button runs
        // on after the answer.
        QTRY_VERIFY(!app->overlays()->dialogs()->topDialog());
        // Declining must leave no trace: no sign-in is pending and the connection has not been
        // started.
        QVERIFY(!state.signInWaiting());
        QVERIFY(state.isUnConnected());
        state.signState.set(SignState::signIn());
    }

    void tabsAreAPageTabListWithTheSelection() {
        MainPage* page = mainPage();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->tabBar());
        QCOMPARE(list->role(), QAccessible::PageTabList);
        // The list must hold the two tabs and nothing else, in the same order as tabButton,
        // because the child indexes below rely on it.
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->role(), QAccessible::PageTab);
        QVERIFY(list->child(0)->state().selected);
        QVERIFY(!list->child(1)->state().selected);
        // The selection has to move in the accessible state as well as on screen, with the old tab
        // losing it.
        page->tabButton(1)->click();
        QVERIFY(list->child(1)->state().selected);
        QVERIFY(!list->child(0)->state().selected);
    }

    void everyStopOfTheMainPageHasAName_data() {
        QTest::addColumn<QString>("sign");
        QTest::newRow("signed out") << "signOut";
        QTest::newRow("signed in") << "signIn";
    }

    void everyStopOfTheMainPageHasAName() {
        QFETCH(QString, sign);
        // The home tab shows different controls by sign state, so both tabs are walked in each
        // state: two rows by two tabs give four trees.
        GlobalState::instance().signState.set(sign == "signIn" ? SignState::signIn()
                                                               : SignState::signOut());
        for (int tab : {0, 1}) {
            mainPage()->tabButton(tab)->click();
            QStringList unnamed;
            // The walk starts at the window, so it covers the tab bar and whatever else surrounds
            // the open page.
            collectUnnamed(QAccessible::queryAccessibleInterface(app.get()), unnamed);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        }
        GlobalState::instance().signState.set(SignState::signIn());
    }

    // Tab goes round the page through the selected tab only; the arrow keys move between the
    // tabs and open them, mirrored right to left; Enter opens the focused tab.
    void tabBarFromTheKeyboard_data() {
        QTest::addColumn<int>("direction");
        // The enum travels as a plain int, so that the column needs no metatype of its own, and is
        // cast back in the test.
        QTest::newRow("left to right") << int(Qt::LeftToRight);
        QTest::newRow("right to left") << int(Qt::RightToLeft);
    }

    void tabBarFromTheKeyboard() {
        QFETCH(int, direction);
        app->setLayoutDirection(Qt::LayoutDirection(direction));
        GlobalState::instance().signState.set(SignState::signOut());
        MainPage* page = mainPage();
        MainTabButton* home = page->tabButton(0);
        MainTabButton* settings = page->tabButton(1);
        home->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(home->hasFocus());

        QList<QWidget*> stops;
        // The focus starts on the home tab, so the empty check lets the first press happen. The
        // loop ends when the focus is back there, and 20 presses cap it should the round never
        // close.
        for (int i = 0; i < 20 && (stops.isEmpty() || QApplication::focusWidget() != home); ++i) {
            press(Qt::Key_Tab);
            stops << QApplication::focusWidget();
        }
        QCOMPARE(stops.last(), home);
        // Only the selected tab takes part in the Tab round; the other one is reached with the
        // arrow keys.
        QVERIFY(!stops.contains(settings));
        QVERIFY(stops.contains(page->homeWidget()->stateButton()));

        // Forward means towards the next tab in reading order: Right in a left to right layout,
        // Left in a mirrored one.
        const Qt::Key forward = direction == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key backward = direction == Qt::RightToLeft ? Qt::Key_Right : Qt::Key_Left;
        press(forward);
        QCOMPARE(page->currentTab(), page->settingsWidget());
        QVERIFY(settings->hasFocus());
        QVERIFY(settings->isSelected());
        press(forward);  // round past the end
        QCOMPARE(page->currentTab(), page->homeWidget());
        QVERIFY(home->hasFocus());
        // End jumps to the last tab, which here is settings.
        press(Qt::Key_End);
        QVERIFY(settings->hasFocus());
        press(backward);
        QVERIFY(home->hasFocus());
        QCOMPARE(page->currentTab(), page->homeWidget());

        // Focused without being opened (a click takes the focus), Enter opens it.
        settings->setFocus(Qt::TabFocusReason);
        // Moving the focus by itself must not switch the page; only the key press below does.
        QCOMPARE(page->currentTab(), page->homeWidget());
        press(Qt::Key_Return);
        QCOMPARE(page->currentTab(), page->settingsWidget());
        GlobalState::instance().signState.set(SignState::signIn());
    }

    // From the home tab's sign-in button, Enter asks for the confirmation with the focus on it;
    // Escape answers no and gives the focus back.
    void confirmationFromTheKeyboard() {
        GlobalState& state = GlobalState::instance();
        state.signState.set(SignState::signOut());
        auto* signIn = mainPage()->homeWidget()->stateButton();
        signIn->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(signIn->hasFocus());
        // Key_Enter is the keypad's key, while the tab bar test uses Key_Return, so the two tests
        // cover both.
        press(Qt::Key_Enter);
        auto* dialog = qobject_cast<ConfirmDialog*>(app->overlays()->dialogs()->topDialog());
        QVERIFY(dialog);
        QCOMPARE(QApplication::focusWidget(), dialog->rightButton());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!app->overlays()->dialogs()->topDialog());
        // The focus returns to the button that opened the dialog, so a keyboard user goes on from
        // the same place.
        QCOMPARE(QApplication::focusWidget(), signIn);
        QVERIFY(!state.signInWaiting());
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
        // The check for a tray is a replaceable static function, so both kinds of desktop can be
        // played on one machine. It is shared by all windows and has to be put back at the end.
        MainPage::hasSystemTray = [tray] { return tray; };
        // A connected state gives the closing something to break; it is checked again after both
        // rounds.
        GlobalState::instance().connectState.set(ConnectState::connected);
        // Two rounds, because the missing tray may be noted only the first time while each close
        // is logged.
        for (int close = 0; close < 2; ++close) {
            app->show();
            // Without a tray the first round leaves the window minimised, so it is brought back to
            // normal before the next close.
            app->showNormal();
            // close returns false because the window refuses the close event and only goes out of
            // sight.
            QVERIFY(!app->close());
            // With a tray the window is hidden and not minimised; without one it is minimised and
            // still counts as visible.
            QCOMPARE(app->isVisible(), !tray);
            QCOMPARE(app->isMinimized(), !tray);
        }
        const QStringList log = logMessages(install->logRecords());
        QCOMPARE(log.count("onWindowClose"), 2);
        // Without a tray two closes give two onWindowClose records but a single note; with one
        // there is no note at all.
        QCOMPARE(log.filter("no system tray").size(), tray ? 0 : 1);
        QVERIFY(GlobalState::instance().isConnected());
        GlobalState::instance().connectState.set(ConnectState::unConnected);
        MainPage::hasSystemTray = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
        app->showNormal();
    }

    void minimisingAndRestoringAreLogged() {
        app->showMinimized();
        app->showNormal();
        // Going down and coming back each add one record under the same name, which makes two.
        QCOMPARE(logMessages(install->logRecords()).count("onWindowMinimize"), 2);
    }

    void theTrayShowsAndHidesTheWindow() {
        SystemUtils::initSystemTray(app.get());
        QSystemTrayIcon* tray = SystemUtils::getTray();
        QVERIFY(tray->toolTip().isEmpty());
        // The actions are used by position: index 0 shows the window and index 1 hides it. The
        // third is only counted.
        const QList<QAction*> actions = tray->contextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        actions.at(1)->trigger();
        QVERIFY(!app->isVisible());
        actions.at(0)->trigger();
        QVERIFY(app->isVisible());

        app->hide();
        // The signal is sent by hand in place of a click on the icon. A right click is logged but
        // leaves the window hidden, and only the plain click brings it back.
        emit tray->activated(QSystemTrayIcon::Context);
        QVERIFY(!app->isVisible());
        emit tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(app->isVisible());
        const QStringList log = logMessages(install->logRecords());
        QVERIFY(log.contains("eventName: right-click"));
        QVERIFY(log.contains("eventName: click"));
        // Takes the tray down while the window it was set up with still exists, as cleanup
        // destroys that window next.
        SystemUtils::closeTray();
    }

    void backNeverLeavesTheMainPage() {
        // Back is tried directly and through Escape; with one route on the stack, neither may
        // remove it.
        app->systemBack();
        QTest::keyClick(app.get(), Qt::Key_Escape);
        QCOMPARE(app->navigator()->routeStack(), QStringList({"/main"}));
    }
};

int main(int argc, char* argv[]) {
    // Takes the place of QTEST_MAIN, with QApplication as the application type because the tests
    // use widgets.
    return runTestsInPrivateNamespace<TestNuvroApp, QApplication>(argc, argv);
}
#include "tst_nuvro_app.moc"
