// The home screen as a person sees it: the button of each connection state with its animation,
// the state line, the location row and the sign-in help link; and the connect controller's
// answers that need no service.
#include "base/local_storage.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "support/overlay_window.h"
#include "support/temp_install.h"
#include "ui/components/app_colors.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/location_icon.h"
#include "ui/components/overlay_host.h"
#include "ui/components/shaking_text_widget.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/main/home/breathe_widget.h"
#include "ui/pages/main/home/home_logic.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/home/location_row.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Every state number used in the data rows below (0, 1, 2 and 4) has to be the value of an entry
// here, since stateOf() searches only this table.
const std::array kStates = {ConnectState::unConnected, ConnectState::connecting,
                            ConnectState::connected, ConnectState::reloadConnect};

// Turns the plain int of a data row back into a state object. The value must belong to an entry of
// kStates, because the found iterator is dereferenced directly.
ConnectState stateOf(int value) {
    return *std::find_if(kStates.begin(), kStates.end(),
                         [value](const ConnectState& state) { return state.value == value; });
}

// Only the country varies, so two calls with the same country give equal locations, which the
// comparisons below rely on. A null QString still sets the country, to a null string, which is not
// the same as leaving it unset.
DropOffPointsResponseArray location(const QString& country) {
    DropOffPointsResponseArray tokyo;
    tokyo.country = country;
    tokyo.city = QStringLiteral("Tokyo");
    tokyo.ZNodeCode = QStringLiteral("jp-tyo-01");
    return tokyo;
}

}  // namespace

// Each test row runs against its own temporary install and a newly built home screen. The states
// it drives live in the GlobalState singleton and outlast a test, so init() has to put each of
// them back to a known value.
class TestHome : public QObject {
    Q_OBJECT

private:
    // log() reads its records through this pointer, so it may be called only between init() and
    // cleanup().
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<OverlayWindow> window_;
    // Never deleted here: each new HomeWidget is handed to a new OverlayWindow, and the pointer is
    // replaced together with window_.
    HomeWidget* home_ = nullptr;
    // Counts the calls of the showConfirm hook in the current test; 0 means that nobody was asked
    // to sign in.
    int confirmations_ = 0;

    GlobalState& global() { return GlobalState::instance(); }
    // The tests look messages up with QStringList::contains, which compares whole entries, so the
    // text they pass must be the complete message and not a part of it.
    QStringList log() const { return logMessages(install_->logRecords()); }

private slots:
    // Qt Test calls this once before the first test, whereas init() and cleanup() run around every
    // data row.
    void initTestCase() { global().init(false); }

    void init() {
        install_ = std::make_unique<TempInstall>();
        LocalStorage::initWithFile(PathConstant::windowsSpFilePath());
        // The expected texts, such as "CONNECT" and "Smart Mode", are English, so the locale is
        // fixed whatever the machine uses.
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        global().signState.set(SignState::signOut());
        global().signInWaiting.set(false);
        global().connectState.set(ConnectState::unConnected);
        global().selectedLocation.set(std::nullopt);
        confirmations_ = 0;
        // Whoever is asked to sign in through the browser declines.
        ViewHooks::instance().showConfirm = [this](const QString&,
                                                   const QString&) -> QCoro::Task<bool> {
            // The count goes up before the answer is given, so a test that sees 1 knows the
            // question was asked, though not yet that the caller has dealt with the refusal.
            ++confirmations_;
            co_return false;
        };
        // Built last, so that its constructor already finds the signed-out, unconnected state and
        // the hook in place.
        home_ = new HomeWidget;
        window_ = std::make_unique<OverlayWindow>(home_);
    }

    // The window goes first, so no home screen is left to react when the hooks and the state are
    // reset. Clearing the hooks also drops the lambda that captured this test object.
    void cleanup() {
        window_.reset();
        ViewHooks::instance() = ViewHooks{};
        global().connectState.set(ConnectState::unConnected);
        install_.reset();
    }

    void theButtonFollowsTheState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("tappable");
        QTest::newRow("unconnected") << 0 << "UnConnectButton"
                                     << "CONNECT"
                                     << "Unprotected" << true;
        QTest::newRow("connecting") << 1 << "ConnectingButton"
                                    << "CONNECTING"
                                    << "Unprotected" << false;
        QTest::newRow("connected") << 2 << "ConnectedButton"
                                   << "CONNECTED"
                                   << "You are protected" << true;
        // State 4 expects exactly what state 1 does: while the connection is rebuilt, the person
        // sees the connecting button and is not told of any protection.
        QTest::newRow("rebuilding") << 4 << "ConnectingButton"
                                    << "CONNECTING"
                                    << "Unprotected" << false;
    }
    // The row for 0 repeats the value that init() has set and so checks the screen as first built;
    // the other rows check a real change.
    void theButtonFollowsTheState() {
        QFETCH(int, state);
        QFETCH(QString, kind);
        QFETCH(QString, label);
        QFETCH(QString, line);
        QFETCH(bool, tappable);
        global().connectState.set(stateOf(state));
        // Fetched after the state is set, because a change of state replaces the button and an
        // earlier pointer would lead to the old one.
        HomeStateButton* button = home_->stateButton();
        QCOMPARE(QString(button->metaObject()->className()), kind);
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), QSize(200, 200));
        QCOMPARE(home_->stateLine()->text(), line);
        // The normal text colour is kept for state 2; the other states show the line in the hint
        // colour.
        QCOMPARE(home_->stateLine()->palette().color(QPalette::WindowText),
                 state == 2 ? AppColors::text : AppColors::hint);
        // This is the role and name that a screen reader gets, checked apart from what is painted.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), label);
        QCOMPARE(button->isEnabled(), tappable);
        // A button that cannot be tapped must not take the focus either, or Tab would stop on
        // something that does not answer.
        QCOMPARE(button->focusPolicy() != Qt::NoFocus, tappable);
        // Only the replaced button's one is left: the old one goes.
        QTRY_COMPARE(home_->findChildren<HomeStateButton*>().size(), qsizetype(1));
    }

    void theButtonLabelFollowsTheLanguage() {
        Language::currentLocale().set(QLocale(QLocale::Arabic, QLocale::Egypt));
        QCOMPARE(home_->stateButton()->text(), translate("connect"));
        // Without this, the check above would also pass if translate() and the button both still
        // gave the English text.
        QVERIFY(home_->stateButton()->text() != "CONNECT");
        QCOMPARE(home_->stateLine()->text(), translate("homeUnconnected"));
    }

    void animationsRunOnlyWhileShown() {
        auto* unconnected = qobject_cast<UnConnectButton*>(home_->stateButton());
        QVERIFY(unconnected);
        QVERIFY(unconnected->power()->isPulsing());
        // Hides the host and not the button itself: the animation must stop when a parent takes
        // the button off the screen.
        window_->host().hide();
        QVERIFY(!unconnected->power()->isPulsing());
        window_->host().show();
        QVERIFY(unconnected->power()->isPulsing());

        global().connectState.set(ConnectState::connecting);
        auto* connecting = qobject_cast<ConnectingButton*>(home_->stateButton());
        QVERIFY(connecting);
        QVERIFY(connecting->breathe()->isBreathing());
        const qreal base = connecting->breathe()->picture()->displaySize().width();
        // The flag alone does not prove that anything moves, so the picture itself must grow: from
        // a width of 100 it would have to pass 105 before the wait ends.
        QTRY_VERIFY(connecting->breathe()->picture()->displaySize().width() > base + 5);
        window_->host().hide();
        QVERIFY(!connecting->breathe()->isBreathing());
        window_->host().show();
        QVERIFY(connecting->breathe()->isBreathing());

        // Replaced, the breathing stops with its button.
        QPointer<BreatheWidget> breathe = connecting->breathe();
        global().connectState.set(ConnectState::connected);
        // The old button may be gone already or may still await deletion. Both are fine here, as
        // QPointer turns null on deletion, but a living widget must have stopped.
        QVERIFY(!breathe || !breathe->isBreathing());
        QTRY_VERIFY(!breathe);
    }

    void tapsWhileConnectingDoNothing() {
        // Signed in, so that a missing sign-in cannot be the reason why the tap has no effect.
        global().signState.set(SignState::signIn());
        global().connectState.set(ConnectState::connecting);
        QTest::mouseClick(home_->stateButton(), Qt::LeftButton);
        QTest::keyClick(home_->stateButton(), Qt::Key_Space);
        QVERIFY(!log().contains("clickConnect"));
        QVERIFY(global().isConnecting());
    }

    void signedOutTheButtonAsksForTheWebSignIn_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("space") << "space";
        QTest::newRow("return") << "return";
        QTest::newRow("enter") << "enter";
    }
    // One row per way of pressing the button. Key_Return is the main key and Key_Enter the one on
    // the number pad, and Qt reports them as different keys.
    void signedOutTheButtonAsksForTheWebSignIn() {
        QFETCH(QString, how);
        HomeStateButton* button = home_->stateButton();
        if (how == "click") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            button->setFocus();
            QTest::keyClick(button, how == "space"    ? Qt::Key_Space
                                    : how == "return" ? Qt::Key_Return
                                                      : Qt::Key_Enter);
        }
        // Polled, since the question may come only after the event loop has run. The hook
        // declines, so the state must still be unconnected at the end.
        QTRY_COMPARE(confirmations_, 1);
        QVERIFY(log().contains("clickConnect"));
        QVERIFY(log().contains("unsign in to sign in"));
        QVERIFY(global().isUnConnected());
    }

    void theSignInHelpLinkKeepsItsPlace_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("shown");
        QTest::newRow("signed out, browser open") << false << true << true;
        QTest::newRow("signed out, no browser") << false << false << false;
        // Being signed in outweighs a waiting browser: the link shows only when signedIn is false
        // and waiting is true.
        QTest::newRow("signed in") << true << true << false;
    }
    void theSignInHelpLinkKeepsItsPlace() {
        QFETCH(bool, signedIn);
        QFETCH(bool, waiting);
        QFETCH(bool, shown);
        // Taken before the link changes, as the reference for the last check: the state line must
        // not move when the link appears or goes.
        const QRect line = home_->stateLine()->geometry();
        global().signState.set(signedIn ? SignState::signIn() : SignState::signOut());
        global().signInWaiting.set(waiting);
        QAbstractButton* link = home_->signBlockedLink();
        QCOMPARE(link->isVisible(), shown);
        QCOMPARE(link->accessibleName(), QString("Blocked from signing in? Tap here"));
        // Layout changes are posted as events. Without this call a shifted line would still report
        // its old place and the check below would prove nothing.
        QApplication::processEvents();
        QCOMPARE(home_->stateLine()->geometry(), line);
    }

    void theLocationRowShowsTheChoice_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("text");
        QTest::newRow("smart") << false << QString() << "Smart Mode";
        QTest::newRow("a country") << true << "Japan"
                                   << "Japan";
        // A location is chosen but its country is a null string, so the row says "Unknown"; "Smart
        // Mode" is kept for no choice at all.
        QTest::newRow("no country") << true << QString() << "Unknown";
    }
    void theLocationRowShowsTheChoice() {
        QFETCH(bool, chosen);
        QFETCH(QString, country);
        QFETCH(QString, text);
        global().selectedLocation.set(chosen ? std::optional(location(country)) : std::nullopt);
        LocationRow* row = home_->locationRow();
        QCOMPARE(row->text(), text);
        QCOMPARE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name), text);
        if (chosen) {
            // The kind of icon depends on the choice: a LocationIcon that carries the location, or
            // a plain SvgWidget for smart mode.
            QCOMPARE(qobject_cast<LocationIcon*>(row->icon())->location(), location(country));
        } else {
            QVERIFY(qobject_cast<SvgWidget*>(row->icon())->asset().contains("smart"));
        }
    }

    void theHomeScreenOpensOnTheStoredChoice() {
        // init() has cleared selectedLocation and built a screen with nothing saved. The choice is
        // therefore saved first and a second screen built, which can have the location only from
        // storage.
        ConnectUtils::saveSelectedLocation(location("Japan"));
        window_.reset();
        home_ = new HomeWidget;
        window_ = std::make_unique<OverlayWindow>(home_);
        QCOMPARE(global().selectedLocation(), std::optional(location("Japan")));
        QCOMPARE(home_->locationRow()->text(), QString("Japan"));
    }

    void theLocationRowWaitsWhileConnecting() {
        global().signState.set(SignState::signIn());
        global().connectState.set(ConnectState::connecting);
        QTest::mouseClick(home_->locationRow(), Qt::LeftButton);
        QTRY_VERIFY(log().contains("_clickLocation return for isConnecting already"));
        // The tap is logged before the connecting state turns it away, so both messages are
        // expected.
        QVERIFY(log().contains("_clickLocation trigger"));
        QCOMPARE(confirmations_, 0);
    }

    void signedOutTheLocationRowAsksForTheWebSignIn() {
        QTest::mouseClick(home_->locationRow(), Qt::LeftButton);
        QTRY_COMPARE(confirmations_, 1);
        QVERIFY(log().contains("_clickLocation trigger"));
    }

    void switchingWhileAConnectIsUnderWayChangesNothing_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("connecting") << 1;
        QTest::newRow("rebuilding") << 4;
    }
    // The number at the end of the logged text is the state's own value, so the row for 4 needs a
    // message ending in 4.
    void switchingWhileAConnectIsUnderWayChangesNothing() {
        QFETCH(int, state);
        global().connectState.set(stateOf(state));
        home_->logic().switchConnectType();
        QCOMPARE(global().connectState().value, state);
        QVERIFY(log().contains("switchConnectType start"));
        QVERIFY(log().contains("WTF！！！！！当前状态为" + QString::number(state)));
    }

    void aStopWhileUnconnectedShowsNothing() {
        // Runs the event loop until the task has finished, so the checks below see the final
        // result and not a halfway state.
        QCoro::waitFor(home_->logic().stopConnect());
        QVERIFY(!window_->dialogs().isLoading());
        QVERIFY(global().isUnConnected());
        QVERIFY(!log().contains("closeConnect"));
    }
};

// The application object has to exist before any widget. As tests is declared after it, tests is
// destroyed first, and so is any window it still holds.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TestHome tests;
    return QTest::qExec(&tests, argc, argv);
}
#include "tst_home.moc"
