/*
 * Operates the account pages through their widgets and checks what the user gets back. A test
 * fills storage if it needs to, builds a Screen, which ties a page's logic, the page and its
 * window together, then acts through type() and press(). Results are read from the toast, the
 * widgets or the logic's state. Storage, data protection and locale are set up anew before each
 * test, so values a page should find must be written before its Screen is built.
 */
#include "account/remembered_credentials.h"
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "platform/user_data_protection.h"
#include "support/overlay_window.h"
#include "support/temp_install.h"
#include "support/test_data_protection.h"
#include "ui/components/agree_privacy_widget.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/icon_button.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/round_check_box.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/components/user_header.h"
#include "ui/pages/change_password/change_password_logic.h"
#include "ui/pages/change_password/change_password_page.h"
#include "ui/pages/delete_account/delete_account_logic.h"
#include "ui/pages/delete_account/delete_account_page.h"
#include "ui/pages/forget_password/forget_password_logic.h"
#include "ui/pages/forget_password/forget_password_page.h"
#include "ui/pages/set_password/set_password_logic.h"
#include "ui/pages/set_password/set_password_page.h"
#include "ui/pages/sign_in/sign_in_logic.h"
#include "ui/pages/sign_in/sign_in_page.h"
#include "ui/pages/sign_up/sign_up_logic.h"
#include "ui/pages/sign_up/sign_up_page.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// A screen as its route builds it, shown in a window with the toast and dialog layers.
template <class Logic, class Page>
struct Screen {
    // The order of these members matters: the page is built from the logic and the window from the
    // page. Destruction runs the other way, so the window goes first and the logic is still there
    // while it does.
    Logic logic;
    Page* page;
    OverlayWindow window;

    // The comma expression makes onInit() finish before the page is constructed; onReady() follows
    // once the window has been built around the page.
    Screen() : page((logic.onInit(), new Page(logic))), window(page) { logic.onReady(); }

    QString toast() {
        // Without a toast this gives an empty text instead of failing, so QTRY_COMPARE can keep
        // asking until one appears.
        QLabel* shown = window.toasts().toast();
        return shown ? shown->text() : QString();
    }
};

// Types into an input as a person does, replacing what it held.
void type(InputWidget* input, const QString& text) {
    // Clears what the page filled in itself, such as a remembered address. With an empty text the
    // field simply ends up empty, as no further keys are sent.
    input->controller()->selectAll();
    QTest::keyClick(input->controller(), Qt::Key_Backspace);
    // QTest types ASCII only; other characters arrive as an input method would commit them.
    bool ascii = true;
    // One character from 0x80 upwards is enough to send the whole text the other way: "Pässword1"
    // is inserted in one piece, "Passw0rd!" is typed key by key.
    for (QChar character : text) {
        ascii = ascii && character.unicode() < 0x80;
    }
    if (ascii) {
        QTest::keyClicks(input->controller(), text);
    } else {
        input->controller()->insert(text);
    }
}

// Presses a main button as a person does; the one-second rule between taps is not what these
// tests are about.
void press(RoundedCornersButton* button) {
    // The clock is shared by all buttons and moves on 2000 ms at each reading, so two presses are
    // always more than a second apart without any waiting.
    static qint64 clock = 0;
    button->setClock([] { return clock += 2000; });
    QTest::mouseClick(button, Qt::LeftButton);
}

QString accessibleName(QWidget* widget) {
    // A widget without an accessible interface gives an empty name, which the checks below then
    // report as a missing one.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

}  // namespace

// The e-mail account forms offscreen: their checks and what each reports first, what they fill in,
// and how they are reached by keyboard and assistive technology. What they send is tested
// against the reference service in tests/e2e/tst_account_screens.
class TestAccountForms : public QObject {
    Q_OBJECT

    std::unique_ptr<TempInstall> install_;
    // Declared after the install, so it would also be destroyed before it; cleanup() keeps the
    // same order explicitly.
    std::unique_ptr<ScopedDataProtection> protection_;

private slots:
    // QtTest calls this before each test function and again for each row of a table. The install
    // comes first because storage is initialised on top of it, and the fixed locale is what the
    // literal English texts below rely on.
    void init() {
        install_ = std::make_unique<TempInstall>();
        protection_ = std::make_unique<ScopedDataProtection>();
        LocalStorage::init();
        Language::currentLocale().set(QLocale("en_US"));
    }

    void cleanup() {
        // Undone in reverse order of init(), so the install is still there while the data
        // protection is taken back.
        protection_.reset();
        install_.reset();
    }

    void signInReportsTheFirstFailure_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "emailEmpty";
        // The password is missing here as well, yet the address is what gets reported: the checks
        // run from top to bottom and stop at the first failure.
        QTest::newRow("not an address") << "alice"
                                        << ""
                                        << "emailInvalid";
        QTest::newRow("no password") << "alice@nuvro.test"
                                     << ""
                                     << "passwordEmpty";
    }
    void signInReportsTheFirstFailure() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        Screen<SignInLogic, SignInPage> screen;
        type(screen.page->emailInput(), email);
        type(screen.page->passwordInput(), password);
        press(screen.page->signInButton());
        // The toast may appear only after the event loop has run, so this polls. The table holds
        // message keys, which are translated here to the text on screen.
        QTRY_COMPARE(screen.toast(), translateRuntimeKey(toast));
        // A form that fails its own checks must not leave the loading dialog up.
        QVERIFY(!screen.window.dialogs().isLoading());
    }

    void signInFillsTheRememberedCredentials_data() {
        QTest::addColumn<bool>("legacyPassword");
        QTest::addColumn<bool>("noRemember");
        QTest::newRow("protected password") << false << false;
        QTest::newRow("password of an earlier version") << true << false;
        QTest::newRow("remembering turned off") << false << true;
    }
    void signInFillsTheRememberedCredentials() {
        QFETCH(bool, legacyPassword);
        QFETCH(bool, noRemember);
        RememberedCredentials::remember("alice@nuvro.test", "Passw0rd!");
        if (legacyPassword) {
            // Replaces the password just stored with the AES form of an earlier version, which the
            // page must still be able to read.
            LocalStorage::setString(StorageKeys::password, EncryptUtils::aesEncrypt("Passw0rd!"));
        }
        // The stored flag is inverted: true means "don't remember". The row with remembering
        // turned off therefore writes true and expects both fields to be empty.
        LocalStorage::setBool(StorageKeys::remember, noRemember);
        // Holds for both forms of storage: the password must not appear there in plain text.
        QVERIFY(!LocalStorage::getString(StorageKeys::password).contains("Passw0rd!"));
        // Built only now, because the page has to find the stored values when it starts.
        Screen<SignInLogic, SignInPage> screen;
        QCOMPARE(screen.page->emailInput()->text(),
                 noRemember ? QString() : QString("alice@nuvro.test"));
        QCOMPARE(screen.page->passwordInput()->text(), noRemember ? QString() : "Passw0rd!");
        QVERIFY(screen.page->passwordInput()->isObscure());
    }

    void signInEyeShowsThePassword() {
        Screen<SignInLogic, SignInPage> screen;
        InputWidget* password = screen.page->passwordInput();
        QVERIFY(password->isObscure());
        // Relies on the eye being the last icon button inside the input; another one added after
        // it would be clicked instead.
        auto* eye = password->findChildren<IconButton*>().last();
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!password->isObscure());
        // The logic's flag has to follow the click too, not just the look of the field.
        QVERIFY(!screen.logic.state.isPwd());
    }

    // Tab walks the form top to bottom, and every stop has a name.
    void signInTabOrderAndNames() {
        Screen<SignInLogic, SignInPage> screen;
        SignInPage& page = *screen.page;
        page.emailInput()->controller()->setFocus();
        QList<QWidget*> stops{page.emailInput()->controller()};
        for (int i = 0; i < 8; ++i) {
            // The key goes to whichever widget has the focus at that moment, so each step
            // continues from where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stops << QApplication::focusWidget();
        }
        // Gives the first visit, so it does no harm if eight steps lead round to the start again.
        // The e-mail field has index 0 and each later stop must be greater than the one before, so
        // a widget that was never reached, at -1, fails the chain.
        const auto at = [&](QWidget* widget) { return stops.indexOf(widget); };
        QVERIFY(at(page.emailInput()->controller()) < at(page.passwordInput()->controller()));
        QVERIFY(at(page.passwordInput()->controller()) < at(page.forgotPasswordLink()));
        QVERIFY(at(page.forgotPasswordLink()) < at(page.signInButton()));
        QVERIFY(at(page.signInButton()) < at(page.signUpLink()));
        for (QWidget* stop : stops) {
            // The agreement's paragraph is the one stop that may go without a name.
            if (stop != page.agreement()->paragraph()) {
                // The class name in the message tells which stop lacks a name.
                QVERIFY2(!accessibleName(stop).isEmpty(), stop->metaObject()->className());
            }
        }
        QCOMPARE(accessibleName(page.emailInput()->controller()), QString("Email"));
        QCOMPARE(accessibleName(page.forgotPasswordLink()), QString("Forgot password?"));
        QCOMPARE(accessibleName(page.signUpLink()), QString("Create a new Nuvro account"));
    }

    void enterSubmits() {
        Screen<SignInLogic, SignInPage> screen;
        // Return in the empty address field has to start the same checks as the button, and the
        // empty address is the first thing they report.
        QTest::keyClick(screen.page->emailInput()->controller(), Qt::Key_Return);
        QTRY_COMPARE(screen.toast(), translate("emailEmpty"));
    }

    void agreementLinksToTheWebSite() {
        Screen<SignInLogic, SignInPage> screen;
        const QString text = screen.page->agreement()->paragraph()->text();
        QVERIFY(text.contains("href=\"https://www.nuvro.app/terms-of-use\""));
        QVERIFY(text.contains("href=\"https://www.nuvro.app/privacy-policy\""));
        // Checks the order and the joining word as well: the terms link closes right before "and",
        // and the next link opens after it.
        QVERIFY(text.contains(">Terms of Service</a> and <a"));
        QVERIFY(screen.page->agreement()->paragraph()->openExternalLinks());
    }

    void signUpReportsTheFirstFailure_data() {
        QTest::addColumn<QStringList>("inputs");  // e-mail, code, password, confirmation
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing typed") << QStringList{"", "", "", ""} << "emailEmpty";
        // The code "1" is filled in, but the address is looked at before it.
        QTest::newRow("not an address") << QStringList{"bob@", "1", "", ""} << "emailInvalid";
        QTest::newRow("no code") << QStringList{"new@nuvro.test", "", "", ""} << "verifyCodeEmpty";
        QTest::newRow("no password")
            << QStringList{"new@nuvro.test", "123456", "", ""} << "passwordEmpty";
        // Abc1234 has 7 characters and fails, while Abcd1234 with 8 passes in the rows below. The
        // empty confirmation isn't reported, since the password rule comes first.
        QTest::newRow("short password")
            << QStringList{"new@nuvro.test", "123456", "Abc1234", ""} << "passwordInvalid";
        // Nine characters and a matching confirmation leave the blank as the only reason for the
        // refusal.
        QTest::newRow("password with a blank")
            << QStringList{"new@nuvro.test", "123456", "Abc 12345", "Abc 12345"}
            << "passwordInvalid";
        QTest::newRow("no confirmation")
            << QStringList{"new@nuvro.test", "123456", "Abcd1234", ""} << "confirmPasswordEmpty";
        QTest::newRow("confirmation differs")
            << QStringList{"new@nuvro.test", "123456", "Abcd1234", "Abcd1235"}
            << "passwordNotMatch";
    }
    void signUpReportsTheFirstFailure() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, toast);
        Screen<SignUpLogic, SignUpPage> screen;
        SignUpPage& page = *screen.page;
        // Must stay in the order of the "inputs" column, because the loop pairs fields and texts
        // by index.
        const QList<InputWidget*> fields{page.emailInput(), page.codeInput(), page.passwordInput(),
                                         page.confirmInput()};
        for (int i = 0; i < fields.size(); ++i) {
            type(fields[i], inputs[i]);
        }
        press(page.signUpButton());
        QTRY_COMPARE(screen.toast(), translateRuntimeKey(toast));
        QVERIFY(!screen.window.dialogs().isLoading());
    }

    void signUpSendCodeChecksTheAddressFirst() {
        Screen<SignUpLogic, SignUpPage> screen;
        press(screen.page->sendCodeButton());
        QTRY_COMPARE(screen.toast(), translate("emailEmpty"));
        type(screen.page->emailInput(), "new@");
        // The first toast may still be showing, so the next check waits until the text has changed
        // to the new message.
        press(screen.page->sendCodeButton());
        QTRY_COMPARE(screen.toast(), translate("emailInvalid"));
        // A refused address must not start the countdown, so the button stays available for
        // another try.
        QVERIFY(screen.logic.state.sendButtonEnable());
    }

    void signUpFormIsLabelledAndHinted() {
        Screen<SignUpLogic, SignUpPage> screen;
        SignUpPage& page = *screen.page;
        QCOMPARE(accessibleName(page.emailInput()->controller()), QString("Your email address"));
        // Masks out the one flag of interest, so the field is free to carry other input hints.
        QCOMPARE(page.codeInput()->controller()->inputMethodHints() & Qt::ImhDigitsOnly,
                 Qt::ImhDigitsOnly);
        QCOMPARE(page.passwordInput()->controller()->placeholderText(), translate("passwordHint"));
        QVERIFY(page.passwordInput()->isObscure() && page.confirmInput()->isObscure());
        QCOMPARE(accessibleName(page.sendCodeButton()), QString("Send verification code"));
        QCOMPARE(accessibleName(page.signInLink()), translate("haveAccount"));
    }

    // The countdown: from 60 down to 1 with the button disabled, then back.
    void signUpCountdown() {
        Screen<SignUpLogic, SignUpPage> screen;
        SignUpState& state = screen.logic.state;
        RoundedCornersButton* send = screen.page->sendCodeButton();
        // Puts the state where a sent code would leave it, without sending one. The seconds
        // already stand at 60, so the label reads "60s" before the first tick.
        state.isCountdown.set(true);
        state.sendButtonEnable.set(false);
        QCOMPARE(send->text(), QString("60s"));
        QVERIFY(!send->isEnabled());
        for (int second = 59; second >= 1; --second) {
            // Ticks are called directly instead of waiting for a timer: the first takes 60 to 59,
            // the fifty-ninth reaches 1.
            screen.logic.countdownTick();
            QCOMPARE(send->text(), QString::number(second) + "s");
            QVERIFY(!send->isEnabled());
        }
        // The sixtieth tick doesn't show "0s" but ends the countdown and brings back the normal
        // label.
        screen.logic.countdownTick();
        QCOMPARE(send->text(), QString("Send verification code"));
        QVERIFY(send->isEnabled());
        // The seconds are back at 60, ready for the next code.
        QCOMPARE(state.countdownSeconds(), 60);
    }

    void forgetPasswordWithARememberedAddressIsReadyAtOnce() {
        // Stored before the screen is built, so the page starts with the address and its button is
        // enabled without any typing.
        LocalStorage::setString(StorageKeys::account, "alice@nuvro.test");
        Screen<ForgetPasswordLogic, ForgetPasswordPage> screen;
        ForgetPasswordPage& page = *screen.page;
        QCOMPARE(page.emailInput()->text(), QString("alice@nuvro.test"));
        QVERIFY(page.button()->isEnabled());
        QCOMPARE(page.button()->text(), translate("sendEmail"));
        QCOMPARE(page.tip()->text(), translate("enterEmail"));
        // An incomplete address disables the button again at once: it follows the text while it is
        // edited, not just when pressed.
        type(page.emailInput(), "alice@");
        QVERIFY(!page.button()->isEnabled());
    }

    void forgetPasswordSteps() {
        Screen<ForgetPasswordLogic, ForgetPasswordPage> screen;
        ForgetPasswordPage& page = *screen.page;
        ForgetPasswordState& state = screen.logic.state;
        // Nothing is remembered in this test, so the empty address keeps the button disabled.
        QVERIFY(!page.button()->isEnabled());
        QVERIFY(page.emailInput()->isVisible() && !page.codeInput()->isVisible());

        // As after a sent code.
        state.curState.set(ForgetPasswordState::inputCode);
        // The label is a value of its own that doesn't change with the step, so it is set along
        // with it.
        state.btnStr.set(translate("confirm"));
        QCOMPARE(page.tip()->text(), translate("checkCode"));
        QVERIFY(page.codeInput()->isVisible() && page.sendAgainLink()->isVisible());
        QVERIFY(!page.emailInput()->isVisible());
        // The new step starts disabled, although the button may have been usable in the step
        // before; only a typed code enables it.
        QVERIFY(!page.button()->isEnabled());
        type(page.codeInput(), "123456");
        QVERIFY(page.button()->isEnabled());
        press(page.button());

        // The code is kept for the reset, not checked now.
        QCOMPARE(state.curState(), QString("input_password"));
        QCOMPARE(page.tip()->text(), translate("resetPassword"));
        QVERIFY(page.newPasswordInput()->isVisible() && page.confirmInput()->isVisible());
        QVERIFY(!page.sendAgainLink()->isVisible());
        QVERIFY(!page.button()->isEnabled());
        // Both password fields are still empty, but no error is shown before the user has typed
        // something.
        QCOMPARE(page.errorLine()->text(), QString());
    }

    void forgetPasswordShowsOneErrorAtATime_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error");
        // The password is the one reported, even though only the confirmation was touched.
        QTest::newRow("confirmation only") << ""
                                           << "x"
                                           << "passwordEmpty";
        // Differs from the accepted Passw0rd! only in its last character, so the tilde itself is
        // what the rule refuses.
        QTest::newRow("a tilde") << "Passw0rd~"
                                 << ""
                                 << "passwordInvalid";
        QTest::newRow("no confirmation") << "Passw0rd!"
                                         << ""
                                         << "confirmPasswordEmpty";
        QTest::newRow("different") << "Passw0rd!"
                                   << "Passw0rd"
                                   << "passwordNotMatch";
        QTest::newRow("all good") << "Passw0rd!"
                                  << "Passw0rd!"
                                  << "";
    }
    void forgetPasswordShowsOneErrorAtATime() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        Screen<ForgetPasswordLogic, ForgetPasswordPage> screen;
        ForgetPasswordPage& page = *screen.page;
        // Jumps straight to the last step; address and code play no part in these checks.
        screen.logic.state.curState.set(ForgetPasswordState::inputPassword);
        // The confirmation goes first, so a later edit of the password has to renew the error as
        // well. In the row "all good" the confirmation stands alone at first, and completing the
        // password must clear the line.
        type(page.confirmInput(), confirmation);
        type(page.newPasswordInput(), password);
        QCOMPARE(page.errorLine()->text(),
                 error.isEmpty() ? QString() : translateRuntimeKey(error));
        // The button is enabled exactly when there is no error to show.
        QCOMPARE(page.button()->isEnabled(), error.isEmpty());
        QVERIFY(page.newPasswordInput()->isObscure());
        // Each field has its own eye: showing the confirmation must leave the new password hidden.
        QTest::mouseClick(page.confirmInput()->findChildren<IconButton*>().last(), Qt::LeftButton);
        QVERIFY(!page.confirmInput()->isObscure());
        QVERIFY(page.newPasswordInput()->isObscure());
    }

    void setPasswordReportsTheFirstFailure_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty new password") << ""
                                            << ""
                                            << "newPasswordEmpty";
        // Both fields match and the text has nine characters, so the letter outside ASCII is the
        // only ground for refusal.
        QTest::newRow("non-ASCII letter") << "Pässword1"
                                          << "Pässword1"
                                          << "passwordInvalid";
        QTest::newRow("no confirmation") << "Passw0rd!"
                                         << ""
                                         << "confirmPasswordEmpty";
        // Both texts have the same length and differ in the last character, so the comparison has
        // to cover the whole password.
        QTest::newRow("different") << "Passw0rd!"
                                   << "Passw0rd?"
                                   << "passwordNotMatch";
    }
    void setPasswordReportsTheFirstFailure() {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, toast);
        Screen<SetPasswordLogic, SetPasswordPage> screen;
        type(screen.page->newPasswordInput(), password);
        // Filled in for all rows, but it only matters once the new password has passed its own
        // checks.
        type(screen.page->confirmInput(), confirmation);
        press(screen.page->confirmButton());
        QTRY_COMPARE(screen.toast(), translateRuntimeKey(toast));
        QVERIFY(!screen.window.dialogs().isLoading());
    }

    void changePasswordReportsTheFirstFailure_data() {
        QTest::addColumn<QStringList>("inputs");  // current, new, confirmation
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing typed") << QStringList{"", "", ""} << "oldPasswordEmpty";
        // The current password is not held to the rule.
        QTest::newRow("short current, no new") << QStringList{"old", "", ""} << "newPasswordEmpty";
        // The confirmation is missing too, but the seven-character new password is reported before
        // it.
        QTest::newRow("short new") << QStringList{"old", "Abc1234", ""} << "passwordInvalid";
        QTest::newRow("no confirmation")
            << QStringList{"old", "Abcd1234", ""} << "confirmPasswordEmpty";
        // Only the case of the first letter differs, so the comparison has to be case-sensitive.
        QTest::newRow("different")
            << QStringList{"old", "Abcd1234", "abcd1234"} << "passwordNotMatch";
    }
    void changePasswordReportsTheFirstFailure() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, toast);
        Screen<ChangePasswordLogic, ChangePasswordPage> screen;
        ChangePasswordPage& page = *screen.page;
        // The indexes follow the order noted at the "inputs" column: current, new, confirmation.
        type(page.oldPasswordInput(), inputs[0]);
        type(page.newPasswordInput(), inputs[1]);
        type(page.confirmInput(), inputs[2]);
        press(page.confirmButton());
        QTRY_COMPARE(screen.toast(), translateRuntimeKey(toast));
        QVERIFY(!screen.window.dialogs().isLoading());
    }

    void deletingWithoutTheAgreementOnlyAsksForIt() {
        Screen<DeleteAccountLogic, DeleteAccountPage> screen;
        DeleteAccountPage& page = *screen.page;
        // The box starts unticked, so pressing the button brings up the reminder and goes no
        // further.
        press(page.deleteButton());
        QTRY_COMPARE(screen.toast(), translate("clickAgree"));
        QVERIFY(!screen.window.dialogs().isLoading());

        // From here on the box is ticked by mouse, cleared with Space and ticked again with
        // Return. The delete button isn't pressed again, so no deletion is started.
        QTest::mouseClick(page.agreeBox(), Qt::LeftButton);
        QVERIFY(screen.logic.state.isAgree());
        QVERIFY(page.agreeBox()->isChecked());
        page.agreeBox()->setFocus();
        QTest::keyClick(page.agreeBox(), Qt::Key_Space);
        QVERIFY(!screen.logic.state.isAgree());
        QTest::keyClick(page.agreeBox(), Qt::Key_Return);
        QVERIFY(screen.logic.state.isAgree());
        // The spoken name joins the sentence and the title of the linked notice, so that a screen
        // reader gives the full statement.
        QCOMPARE(accessibleName(page.agreeBox()),
                 translate("readAgreeDelete") + translate("accountCancellationNotice"));
        QVERIFY(page.agreeLine()->text().contains(
            "href=\"https://www.nuvro.app/nuvro-app-account-cancellation-policy\""));
    }

    // The account row of the settings tab follows the session and the display language.
    void userHeaderShowsTheAccount() {
        int taps = 0;
        // Counts the taps; passing an action is also what gives the row its arrow.
        UserInfoView header([&taps] { ++taps; });
        header.resize(300, 56);
        header.show();
        // The focus and key events below need a window that is really on display.
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QCOMPARE(header.accountName(), translate("pleaseSignIn"));
        QVERIFY(header.hasArrow());

        UserInfoResponseData user;
        user.email = QStringLiteral("alice@nuvro.test");
        // Both parts of the session are set: the record supplies the name, the sign state says
        // that it may be shown.
        UserUtils::userModule().set(user);
        GlobalState::instance().signState.set(SignState::signIn());
        QCOMPARE(header.accountName(), QString("alice@nuvro.test"));
        QCOMPARE(accessibleName(&header), QString("alice@nuvro.test"));
        header.setFocus();
        QTest::keyClick(&header, Qt::Key_Return);
        QTest::mouseClick(&header, Qt::LeftButton);
        // One tap from the Return key and one from the mouse; either counts exactly once.
        QCOMPARE(taps, 2);

        // A record without an e-mail shows an empty name, not the sign-in prompt.
        UserUtils::userModule().set(UserInfoResponseData{});
        QCOMPARE(header.accountName(), QString());

        // The session lives in process-wide objects that cleanup() doesn't reset, so the test
        // signs out and clears the record itself.
        GlobalState::instance().signState.set(SignState::signOut());
        UserUtils::userModule().set(std::nullopt);
        Language::currentLocale().set(QLocale("ja_JP"));
        // The header was built under the English locale and isn't rebuilt, so it has to renew its
        // prompt by itself when the language changes.
        QCOMPARE(header.accountName(), translate("pleaseSignIn"));

        // Without a tap action it only shows the name: no arrow, not a stop of the Tab key.
        UserInfoView shown;
        QVERIFY(!shown.hasArrow());
        QCOMPARE(shown.focusPolicy(), Qt::NoFocus);
    }
};

// Widgets, focus and accessibility need a QApplication, which the guiless macro wouldn't create.
QTEST_MAIN(TestAccountForms)
#include "tst_account_forms.moc"
