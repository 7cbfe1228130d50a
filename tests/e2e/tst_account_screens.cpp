/*
 * Runs a Qt Test suite that drives the client's account pages through real key and mouse events,
 * then compares three views of the result: the service's state and journal, the files on disk, and
 * the route, toast or dialog shown. The service is started once and reset before each test, while
 * paths, data protection and the application window are rebuilt in init() and dropped in
 * cleanup(). Global state, local storage and the user module are process-wide, so a test depends
 * on that set-up having run in its written order. Most outcomes arrive through the event loop,
 * which is why they are polled with QTRY macros before the plain checks that follow them.
 */
#include "account/login_utils.h"
#include "account/remembered_credentials.h"
#include "account/user_utils.h"
#include "account/websocket_utils.h"
#include "app/nuvro_app.h"
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "platform/device_utils.h"
#include "platform/platform_native_utils.h"
#include "platform/user_data_protection.h"
#include "support/client_process.h"
#include "support/desktop_sandbox.h"
#include "support/json_text_member.h"
#include "support/private_namespace.h"
#include "support/raw_http.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/signed_out_client.h"
#include "support/test_data_protection.h"
#include "support/window_shot.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/icon_button.h"
#include "ui/components/info_dialog.h"
#include "ui/components/input_widget.h"
#include "ui/components/link_button.h"
#include "ui/components/overlay_host.h"
#include "ui/components/round_check_box.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/account/account_entry_row.h"
#include "ui/pages/account/account_page.h"
#include "ui/pages/change_password/change_password_page.h"
#include "ui/pages/delete_account/delete_account_page.h"
#include "ui/pages/device_list/device_list_page.h"
#include "ui/pages/device_list/device_row.h"
#include "ui/pages/forget_password/forget_password_logic.h"
#include "ui/pages/forget_password/forget_password_page.h"
#include "ui/pages/set_password/set_password_page.h"
#include "ui/pages/sign_in/sign_in_page.h"
#include "ui/pages/sign_up/sign_up_logic.h"
#include "ui/pages/sign_up/sign_up_page.h"
#include "ui/router/navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

// The tests take this account as present, with this password, once the service has been reset. A
// test that changes the password therefore doesn't disturb the next one.
const QString alice = QStringLiteral("alice@nuvro.test");
const QString alicePassword = QStringLiteral("Passw0rd!");

// Select-all and Backspace empty the field first, because the pages may fill it from remembered
// credentials or keep what an earlier try typed. With keyClicks alone the new text would be joined
// to the old.
void type(InputWidget* input, const QString& text) {
    input->controller()->selectAll();
    QTest::keyClick(input->controller(), Qt::Key_Backspace);
    QTest::keyClicks(input->controller(), text);
}

// Presses a main button as a person does, without waiting out its one-second rule between taps.
void press(RoundedCornersButton* button) {
    // The counter is static, so it goes on across buttons and tests and never runs backwards. Each
    // reading is 2000 above the last, for example 2000, 4000, 6000, so two presses in a row look
    // more than a second apart to the button.
    static qint64 clock = 0;
    button->setClock([] { return clock += 2000; });
    // A mouse click on a disabled button does nothing, so this check reports the button's text
    // instead of letting a later wait time out. On failure it returns from press() alone; the
    // calling test is marked failed but runs on.
    QVERIFY2(button->isEnabled(), qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

// The e-mail account screens and the account area against the reference service: the real
// pages in the application's window offscreen, typed into and clicked as a person does. After
// each road the test looks at what the service holds, what the client stored (the settings
// file and the protected user file) and the screen shown.
class TestAccountScreens : public QObject {
    Q_OBJECT

private:
    // The application's late start-up phase puts a launcher on the desktop: a scratch one.
    DesktopSandbox desktop_;
    // One service process serves the whole run. Tests stay independent because init() resets its
    // accounts and rules, not because it is restarted.
    ReferenceService service_;
    // init() builds this and the next two in the order declared and cleanup() drops them in
    // reverse, so the window is gone before the protection and the paths it works with.
    std::unique_ptr<ClientProcess> install_;
    std::unique_ptr<ScopedDataProtection> protection_;
    std::unique_ptr<NuvroApp> app_;

    Navigator& navigator() { return *app_->navigator(); }
    DialogOverlay& dialogs() { return *app_->overlays()->dialogs(); }
    // No toast on screen gives an empty string, so QTRY_COMPARE can poll this while a request is
    // still running, and a test can wait for a toast to go away.
    QString toast() {
        QLabel* shown = app_->overlays()->toasts()->toast();
        return shown ? shown->text() : QString();
    }
    // Pushes the route and casts whatever page is then current. The result is null when that page
    // is of another type, so a caller that isn't sure of the route must check it.
    template <class Page>
    Page* open(const QString& route) {
        navigator().push(route);
        return currentPage<Page>();
    }
    template <class Page>
    Page* currentPage() {
        return qobject_cast<Page*>(navigator().currentPage());
    }
    // A missing file and an empty one both come back as an empty array. Tests use that to check
    // that no user data is left after signing out.
    QByteArray userFile() const {
        QFile file(PathConstant::userInfoFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the file anew on each call, so the tests see what reached the disk and not what
    // LocalStorage holds in memory. Exceptions are off: text that doesn't parse gives a discarded
    // value, on which contains() answers false.
    Json settingsFile() const {
        return Json::parse(FileUtils::readFile(PathConstant::windowsSpFilePath()).toStdString(),
                           nullptr, false);
    }
    // Fetches the service's state afresh and looks the address up as a key of its accounts.
    bool serviceHasAccount(const QString& email) {
        return service_.state()["accounts"].contains(email.toStdString());
    }
    // Whether the service signs `email` in with `password` (it keeps only a hash of it).
    bool serviceTakesPassword(const QString& email, const QString& password) {
        // Asks the service directly, past the client's own code, so the client's session and
        // stored credentials aren't touched. The password is encrypted as the sign-in page sends
        // it; a status other than 200 counts as a refusal.
        RawRequest request;
        request.method = "POST";
        request.url = service_.apiHost() + "/brimsel/api/base/V2Login";
        request.body = QByteArray::fromStdString(
            Json{{"username", email.toStdString()},
                 {"password", EncryptUtils::aesEncrypt(password).toStdString()}}
                .dump());
        return sendRaw(request).status == 200;
    }
    // The device list the service gives to the session `token`.
    Json serviceDevices(const QString& token) {
        RawRequest request;
        request.url = service_.apiHost() + "/brimsel/api/device/list";
        request.headers = {{"x-token", token.toUtf8()}};
        const Json answer = sendRaw(request).json();
        // An answer that isn't an object or has no data becomes an empty array, so the caller's
        // size check fails plainly instead of the JSON access throwing.
        return answer.is_object() && answer.contains("data") ? answer["data"] : Json::array();
    }
    // Whether the service still takes `token` as a session.
    bool sessionAlive(const QString& token) {
        // Takes the token as an argument because the client forgets its own on sign-out. Tests
        // save the token beforehand and ask here afterwards whether the service ended that session
        // too.
        RawRequest request;
        request.url = service_.apiHost() + "/brimsel/api/clientUser/getInfo";
        request.headers = {{"x-token", token.toUtf8()}};
        return sendRaw(request).status == 200;
    }
    // Signs in through the e-mail sign-in screen opened on top of the main one.
    bool signInWithPage(const QString& email, const QString& password) {
        auto* page = open<SignInPage>("/signIn");
        if (!page) {
            return false;
        }
        type(page->emailInput(), email);
        type(page->passwordInput(), password);
        press(page->signInButton());
        // Waits up to ten seconds for the signed-in state and no longer: the success toast and the
        // loading overlay may still be showing when this returns. A refused sign-in returns false
        // after the full wait.
        return QTest::qWaitFor([] { return GlobalState::instance().isSignIn(); }, 10000);
    }
    // Polls until the loading overlay is gone, within the QTRY default of five seconds. Many steps
    // change the state or show a toast before the overlay closes, so tests call this before they
    // look at the page or the route.
    void waitForIdle() { QTRY_VERIFY(!dialogs().isLoading()); }
    // Searches the open dialogs by their exact text rather than taking the top one, because
    // another notice may be open at the same time. Null means no such dialog yet, which lets
    // callers poll it.
    InfoDialog* infoDialog(const QString& content) {
        for (InfoDialog* dialog : dialogs().findChildren<InfoDialog*>()) {
            if (dialog->content() == content) {
                return dialog;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() {
        // Points the session bus at a socket that doesn't exist, so the client can't reach the
        // desktop's real bus. It has to be set before anything in the process connects.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nuvro-test-bus");
        QVERIFY(service_.start());
        QString note;
        // The client's environment is replaced before any page exists, so its requests go to the
        // reference service. A non-empty note is treated as a failure, and a failed initTestCase()
        // keeps the tests from running.
        AppConfig::instance().environment = service_.clientEnvironment(&note);
        QVERIFY2(note.isEmpty(), qPrintable(note));
        PlatformNativeUtils::init();
        // The tests compare toasts and button texts literally, so the language is fixed to US
        // English whatever the machine uses.
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().init(false);
    }

    void init() {
        QVERIFY(service_.reset());
        // The service offers no newer client: its update question would sit over the screens.
        QVERIFY(service_.patchState({{"versions", {{"linux", Json::array()}}}}));
        // The paths must be in place before the storage and the credentials are loaded, since
        // those read files found through them.
        install_ = std::make_unique<ClientProcess>();
        install_->initPaths();
        loggerManager().resetPrinter();
        protection_ = std::make_unique<ScopedDataProtection>();
        LocalStorage::init();
        // Drops what was cached for the previous test, so that it isn't carried into this one's
        // fresh installation.
        DeviceUtils::clearCache();
        startSignedOut();
        // Comes after LocalStorage::init(), whose settings it reads, and before the window is
        // built.
        RememberedCredentials::load();
        app_ = std::make_unique<NuvroApp>("en_US");
        app_->resize(375, 667);
        // The window has to be shown even offscreen: isVisible() is false for a child of a hidden
        // window, and the tests tell the steps of a page apart by it.
        app_->show();
        QVERIFY(QTest::qWaitForWindowExposed(app_.get()));
    }

    // Runs after a test that stopped at a failed check as well, so it can't assume a tidy end: the
    // client may still be signed in, with dialogs open and requests under way.
    void cleanup() {
        // GlobalState outlives the window and is initialised once for the whole run, so a sign-in
        // left here would be seen by the next test.
        GlobalState::instance().signState.set(SignState::signOut());
        WebsocketUtils::dispose();
        app_.reset();
        protection_.reset();
        loggerManager().resetPrinter();
        PathConstant::reset();
        install_.reset();
    }

    void signUpWithTheEmailedCode() {
        auto* signIn = open<SignInPage>("/signIn");
        QTest::mouseClick(signIn->signUpLink(), Qt::LeftButton);
        auto* page = currentPage<SignUpPage>();
        QVERIFY(page);
        // The link pushes sign-up on top of sign-in instead of replacing it, which is what lets a
        // successful sign-up fall back to the sign-in screen below.
        QCOMPARE(navigator().routeStack(), QStringList({"/main", "/signIn", "/signUp"}));

        const QString email = "new.person@nuvro.test";
        type(page->emailInput(), email);
        press(page->sendCodeButton());
        QTRY_COMPARE(toast(), QString("Send verify code success"));
        // Read straight after the toast appears, while the countdown is still at its first value.
        QCOMPARE(page->sendCodeButton()->text(), QString("60s"));
        QVERIFY(!page->sendCodeButton()->isEnabled());
        // A second press during the countdown sends nothing.
        QTest::mouseClick(page->sendCodeButton(), Qt::LeftButton);
        // Gives a stray second request time to reach the service's journal before the requests are
        // counted; without the pause the count could be one simply because it was taken too early.
        QTest::qWait(300);
        QCOMPARE(service_.requestsTo("/brimsel/api/base/register/email/sendCode").size(),
                 size_t(1));
        // Takes the code from the service, in place of opening the e-mail.
        const QString code = service_.lastEmailedCode(email);
        QVERIFY(!code.isEmpty());

        // A wrong code is the service's to refuse; the inputs stay for another try.
        type(page->codeInput(), "000000");
        type(page->passwordInput(), "Fresh:Start1");
        type(page->confirmInput(), "Fresh:Start1");
        press(page->signUpButton());
        QTRY_COMPARE(toast(), QString("The verification code is wrong or has expired"));
        waitForIdle();
        QCOMPARE(page->emailInput()->text(), email);
        QCOMPARE(page->passwordInput()->text(), QString("Fresh:Start1"));
        QVERIFY(!serviceHasAccount(email));

        // Only the code is typed again. The second try relies on the e-mail and both passwords
        // having stayed in the fields after the refusal.
        type(page->codeInput(), code);
        press(page->signUpButton());
        QTRY_COMPARE(toast(), QString("Sign up success"));
        waitForIdle();
        QCOMPARE(navigator().routeStack(), QStringList({"/main", "/signIn"}));
        // The service has the account with the typed password, which left the client encrypted.
        QVERIFY(serviceTakesPassword(email, "Fresh:Start1"));
        // back() takes the latest request, the one sent with the right code, as the refused try
        // came earlier.
        const Json sent = service_.requestsTo("/brimsel/api/base/register/check").back();
        // Comparing with a fresh encryption works because aesEncrypt() gives the same text for the
        // same input.
        QCOMPARE(jsonText(sent["body"], "password"), EncryptUtils::aesEncrypt("Fresh:Start1"));
        QCOMPARE(jsonText(sent["body"], "shareCode"), QString(""));
        QCOMPARE(jsonText(sent["body"], "deviceCode"), QCoro::waitFor(DeviceUtils::getDeviceId()));
        // Not signed in by it, and nothing stored.
        QVERIFY(GlobalState::instance().isSignOut());
        QVERIFY(userFile().isEmpty());
        QVERIFY(!settingsFile().contains("account_key"));
    }

    void signingUpAnExistingAddressIsRefused() {
        auto* page = open<SignUpPage>("/signUp");
        type(page->emailInput(), alice);
        press(page->sendCodeButton());
        QTRY_COMPARE(toast(), QString("This e-mail address already has an account"));
        // The refusal starts no countdown: the button is enabled and has its first text again, so
        // another address can be tried at once.
        QVERIFY(page->sendCodeButton()->isEnabled());
        QCOMPARE(page->sendCodeButton()->text(), QString("Send verification code"));
    }

    void signInRemembersTheCredentialsProtected() {
        // Stored before the page opens, for two checks: the page fills its field from it, and a
        // refused sign-in leaves it as it was. It would be overwritten here if the page saved the
        // address before the service had answered.
        LocalStorage::setString(StorageKeys::account, "before@nuvro.test");
        auto* page = open<SignInPage>("/signIn");
        QTRY_COMPARE(page->emailInput()->text(), QString("before@nuvro.test"));
        type(page->emailInput(), alice);
        type(page->passwordInput(), "wrong-password");
        press(page->signInButton());
        QTRY_COMPARE(toast(), QString("The e-mail address or the password is wrong"));
        waitForIdle();
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("before@nuvro.test"));
        QVERIFY(LocalStorage::getString(StorageKeys::password).isEmpty());
        QCOMPARE(navigator().currentRoute(), QString("/signIn"));

        type(page->passwordInput(), alicePassword);
        // The second try is sent with Return in the password field, so that way of submitting is
        // covered as well as the button.
        QTest::keyClick(page->passwordInput()->controller(), Qt::Key_Return);
        QTRY_VERIFY(GlobalState::instance().isSignIn());
        QTRY_COMPARE(toast(), QString("Sign in success"));
        waitForIdle();
        QCOMPARE(navigator().routeStack(), QStringList({"/main"}));

        // The service saw only the encrypted password.
        const Json login = service_.requestsTo("/brimsel/api/base/V2Login").back();
        QCOMPARE(jsonText(login["body"], "password"), EncryptUtils::aesEncrypt(alicePassword));
        // Searches the whole journal, not just the sign-in request. A plain text search is enough
        // because the password has no character that JSON would escape.
        QVERIFY(!QString::fromStdString(service_.journal().dump()).contains(alicePassword));
        // The settings file holds the e-mail, and the password only protected.
        const Json settings = settingsFile();
        QCOMPARE(jsonText(settings, "account_key"), alice);
        const QString storedPassword = jsonText(settings, "password_key");
        QVERIFY(UserDataProtection::isProtectedText(storedPassword));
        QVERIFY(!storedPassword.contains(alicePassword));
        // Together with the two checks above, this shows that the stored text is neither the plain
        // password nor something the client can't read back.
        QCOMPARE(RememberedCredentials::passwordOf(storedPassword), alicePassword);
        // The session is in the protected user file.
        QVERIFY(UserDataProtection::isProtected(userFile()));
        QVERIFY(UserDataProtection::unprotect(userFile())->contains(alice.toUtf8()));
        QCOMPARE(UserUtils::userModule().value()->loginType, std::optional<QString>("password"));
        QVERIFY(sessionAlive(UserUtils::getToken()));
    }

    void changePasswordEndsTheSession() {
        QVERIFY(signInWithPage(alice, alicePassword));
        // Kept now because the user module is emptied when the session ends, and the last checks
        // still need the old token.
        const QString token = UserUtils::getToken();
        auto* account = open<AccountPage>("/account");
        // An account with a password is offered the change and not the first setting;
        // setAFirstPasswordOnABrowserOnlyAccount checks the opposite case.
        QVERIFY(account->changePasswordEntry()->isVisible());
        QVERIFY(!account->setPasswordEntry()->isVisible());
        QTest::mouseClick(account->changePasswordEntry(), Qt::LeftButton);
        auto* page = currentPage<ChangePasswordPage>();
        QVERIFY(page);

        type(page->oldPasswordInput(), "not-the-password");
        type(page->newPasswordInput(), "N3w-Secret");
        type(page->confirmInput(), "N3w-Secret");
        press(page->confirmButton());
        QTRY_COMPARE(toast(), QString("The current password is wrong"));
        waitForIdle();
        QVERIFY(GlobalState::instance().isSignIn());
        QVERIFY(serviceTakesPassword(alice, alicePassword));

        // The two new-password fields aren't typed again, so this also depends on the page keeping
        // them after the refusal.
        type(page->oldPasswordInput(), alicePassword);
        press(page->confirmButton());
        QTRY_COMPARE(toast(), QString("Modify success"));
        waitForIdle();
        QVERIFY(GlobalState::instance().isSignOut());
        QCOMPARE(navigator().routeStack(), QStringList({"/main"}));
        QVERIFY(serviceTakesPassword(alice, "N3w-Secret"));
        QVERIFY(!serviceTakesPassword(alice, alicePassword));
        const Json sent = service_.requestsTo("/brimsel/api/clientUser/modifyPwd").back();
        QCOMPARE(jsonText(sent["body"], "oldPwd"), EncryptUtils::aesEncrypt(alicePassword));
        QCOMPARE(jsonText(sent["body"], "newPwd"), EncryptUtils::aesEncrypt("N3w-Secret"));
        // The client forgetting the session isn't enough: the service must refuse the old token
        // too.
        QVERIFY(!sessionAlive(token));
        QVERIFY(userFile().isEmpty());
        QVERIFY(!UserUtils::userModule().value());
    }

    void signOutPutsTheRememberedCredentialsBack() {
        QVERIFY(signInWithPage(alice, alicePassword));
        const QString token = UserUtils::getToken();
        // Something else changed the settings meanwhile; the sign-out writes back what it holds.
        LocalStorage::setString(StorageKeys::account, QString());
        auto* account = open<AccountPage>("/account");
        press(account->logoutButton());
        QTRY_COMPARE(toast(), QString("Logout Success"));
        waitForIdle();
        QVERIFY(GlobalState::instance().isSignOut());
        QVERIFY(!GlobalState::instance().signInWaiting());
        QCOMPARE(navigator().routeStack(), QStringList({"/main"}));
        QVERIFY(!sessionAlive(token));
        QVERIFY(userFile().isEmpty());
        // The address was blanked in storage above, so finding it here shows that sign-out wrote
        // it back from memory rather than leaving the file alone.
        QCOMPARE(jsonText(settingsFile(), "account_key"), alice);
        QCOMPARE(RememberedCredentials::passwordOf(jsonText(settingsFile(), "password_key")),
                 alicePassword);
        const Json sent = service_.requestsTo("/brimsel/api/base/logout").back();
        QCOMPARE(jsonText(sent["body"], "email"), alice);
        QCOMPARE(jsonText(sent["body"], "phoneNum"), QString(""));
        QCOMPARE(jsonText(sent["body"], "deviceCode"), QCoro::waitFor(DeviceUtils::getDeviceId()));
        // The next sign-in screen offers what was remembered.
        auto* signIn = open<SignInPage>("/signIn");
        QTRY_COMPARE(signIn->emailInput()->text(), alice);
        QCOMPARE(signIn->passwordInput()->text(), alicePassword);
    }

    void signOutWithoutAnAnswerEndsAfterFiveSeconds() {
        QVERIFY(signInWithPage(alice, alicePassword));
        // The flag reads the other way round from its name: with it set to true, sign-out leaves
        // neither the address nor the password in the settings file, as the end of this test
        // checks.
        LocalStorage::setBool(StorageKeys::remember, true);
        // The delay of 9000 ms is well past the five-second limit, so the service's answer can't
        // be what ends the wait. addRule() gives a positive number when the rule was taken.
        QVERIFY(service_.addRule({{"path", "/brimsel/api/base/logout"}, {"delayMs", 9000}}) > 0);
        auto* account = open<AccountPage>("/account");
        QElapsedTimer waited;
        waited.start();
        press(account->logoutButton());
        // Checked without polling: the overlay must be up as soon as the press returns, before any
        // answer.
        QVERIFY(dialogs().isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(GlobalState::instance().isSignOut(), 9000);
        // The time-out is a coarse timer, which may fire up to 5 % early.
        QVERIFY2(waited.elapsed() >= 4700 && waited.elapsed() < 8500,
                 qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!dialogs().isLoading());
        QVERIFY(!toast().isEmpty());
        QVERIFY(toast() != "Logout Success");
        QCOMPARE(navigator().routeStack(), QStringList({"/main"}));
        QVERIFY(userFile().isEmpty());
        // Remembering is off: nothing is left to fill in.
        QVERIFY(!settingsFile().contains("account_key"));
        QVERIFY(!settingsFile().contains("password_key"));
    }

    void resetTheForgottenPassword() {
        // Signing in first is what makes the client remember the address that the reset page then
        // fills in.
        QVERIFY(signInWithPage(alice, alicePassword));
        auto* page = open<ForgetPasswordPage>("/forgetPassword");
        // The remembered address is there and the button ready.
        QTRY_COMPARE(page->emailInput()->text(), alice);
        // One button carries the page through its steps: the first press sends the code, the
        // second moves on to the new password, the third asks for the reset. The visible inputs
        // tell which step is showing.
        press(page->button());
        QTRY_COMPARE(toast(), QString("Send verify code success"));
        waitForIdle();
        QVERIFY(page->codeInput()->isVisible());
        QCOMPARE(page->button()->text(), QString("Confirm"));
        const QString code = service_.lastEmailedCode(alice);
        QVERIFY(!code.isEmpty());

        // A wrong code is only found out by the reset itself.
        type(page->codeInput(), code == "000000" ? "111111" : "000000");
        press(page->button());
        QVERIFY(page->newPasswordInput()->isVisible());
        // Moving to the password step sends no reset request, so the wrong code can't have been
        // refused yet.
        QCOMPARE(service_.requestsTo("/brimsel/api/base/clientUser/forgetPwd/check").size(),
                 size_t(0));
        type(page->newPasswordInput(), "Reset#2026");
        type(page->confirmInput(), "Reset#2026");
        press(page->button());
        InfoDialog* refused = nullptr;
        // The assignment sits inside the polled expression, so each try searches again and the
        // dialog found stays in the variable. The extra parentheses mark the assignment as
        // intended.
        QTRY_VERIFY((refused = infoDialog("The verification code is wrong or has expired")));
        QTest::mouseClick(refused->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogs().topDialog());
        QCOMPARE(page->newPasswordInput()->text(), QString("Reset#2026"));
        QCOMPARE(navigator().currentRoute(), QString("/forgetPassword"));
        QVERIFY(GlobalState::instance().isSignIn());

        // Once more from the start, with the right code; the screen starts over.
        navigator().back();
        // The earlier pointer belongs to the page just left and must not be used again, so it is
        // replaced by the new page.
        page = open<ForgetPasswordPage>("/forgetPassword");
        press(page->button());
        QTRY_VERIFY(page->codeInput()->isVisible());
        waitForIdle();
        // The press above had a code sent again, so it is fetched anew rather than taken from the
        // first round.
        type(page->codeInput(), service_.lastEmailedCode(alice));
        press(page->button());
        type(page->newPasswordInput(), "Reset#2026");
        type(page->confirmInput(), "Reset#2026");
        press(page->button());
        // The service also tells every device of the account, this one too, that its session
        // ended: that notice may stand beside the reset's own dialog.
        InfoDialog* done = nullptr;
        QTRY_VERIFY((done = infoDialog("Your password has been changed successfully!")));
        // Signed out, the remembered credentials gone, the new password at the service.
        QVERIFY(GlobalState::instance().isSignOut());
        QVERIFY(userFile().isEmpty());
        QVERIFY(!settingsFile().contains("account_key"));
        QVERIFY(!settingsFile().contains("password_key"));
        QVERIFY(serviceTakesPassword(alice, "Reset#2026"));
        QVERIFY(!serviceTakesPassword(alice, alicePassword));
        const Json sent =
            service_.requestsTo("/brimsel/api/base/clientUser/forgetPwd/check").back();
        QCOMPARE(jsonText(sent["body"], "password"), EncryptUtils::aesEncrypt("Reset#2026"));

        // The change to the sign-in screen comes with closing this dialog, so the route is polled
        // after the click and not before.
        QTest::mouseClick(done->okButton(), Qt::LeftButton);
        QTRY_COMPARE(navigator().routeStack(), QStringList({"/main", "/signIn"}));
        auto* signIn = currentPage<SignInPage>();
        // Both fields are empty because the reset dropped the remembered credentials; after an
        // ordinary sign-out they would be filled.
        QCOMPARE(signIn->emailInput()->text(), QString());
        QCOMPARE(signIn->passwordInput()->text(), QString());
    }

    void setAFirstPasswordOnABrowserOnlyAccount() {
        const QString bob = "bob@nuvro.test";
        const QString baseToken = service_.webSignInBaseToken(bob, "google");
        QVERIFY2(!baseToken.isEmpty(), qPrintable(service_.lastControlError()));
        // The service issues the base token that a browser sign-in would bring back, and the
        // client exchanges it directly, with no page involved. waitFor() runs the event loop until
        // the coroutine ends.
        QVERIFY(QCoro::waitFor(LoginUtils::signIn({.baseToken = baseToken, .type = "google"})));
        auto* account = open<AccountPage>("/account");
        QVERIFY(account->setPasswordEntry()->isVisible());
        QVERIFY(!account->changePasswordEntry()->isVisible());

        QTest::mouseClick(account->setPasswordEntry(), Qt::LeftButton);
        auto* page = currentPage<SetPasswordPage>();
        QVERIFY(page);
        // Pressed with empty fields first, to meet the page's own check before anything valid is
        // typed.
        press(page->confirmButton());
        QTRY_COMPARE(toast(), QString("New password can not be empty"));
        type(page->newPasswordInput(), "First|Pass1");
        type(page->confirmInput(), "First|Pass1");
        press(page->confirmButton());
        QTRY_COMPARE(toast(), QString("Set success"));
        waitForIdle();
        QCOMPARE(navigator().currentRoute(), QString("/account"));
        // The account page stayed on the stack under this one, so the old pointer still holds. Its
        // entries swap once the user data says that there is a password.
        QTRY_VERIFY(account->changePasswordEntry()->isVisible());
        QVERIFY(!account->setPasswordEntry()->isVisible());

        QVERIFY(serviceTakesPassword(bob, "First|Pass1"));
        QCOMPARE(UserUtils::userModule().value()->pwdIsNull, std::optional<bool>(false));
        // The check above reads the user in memory; this one opens the protected file, so the
        // change is known to survive a restart.
        const Json stored = Json::parse(UserDataProtection::unprotect(userFile())->toStdString());
        QCOMPARE(stored["pwdIsNull"], Json(false));
        QVERIFY(GlobalState::instance().isSignIn());
    }

    void listDevicesAndRemoveAnother() {
        // Makes a second session for the same account through the API under another device code,
        // so the list has a device to remove.
        const QString otherToken = signInThroughApi(alice, alicePassword, "other-laptop-0001");
        QVERIFY(!otherToken.isEmpty());
        // Empties the user held in memory, so the page sign-in below starts with none and the
        // token read afterwards is this client's own.
        UserUtils::userModule().set(std::nullopt);
        QVERIFY(signInWithPage(alice, alicePassword));
        const QString deviceCode = QCoro::waitFor(DeviceUtils::getDeviceId());

        auto* account = open<AccountPage>("/account");
        QTest::mouseClick(account->devicesEntry(), Qt::LeftButton);
        auto* page = currentPage<DeviceListPage>();
        QVERIFY(page);
        QTRY_COMPARE(page->rows().size(), 2);
        waitForIdle();
        // The service lists the other device first; this one is put on top, without removal.
        const Json listed = serviceDevices(UserUtils::getToken());
        QCOMPARE(listed.size(), size_t(2));
        // The service's order is the other device, then this one, while the page's rows are this
        // one, then the other. The two checks together show that the page reorders the list.
        QCOMPARE(jsonText(listed.back(), "code"), deviceCode);
        DeviceRow* current = page->rows()[0];
        DeviceRow* other = page->rows()[1];
        QVERIFY(!current->removeButton());
        QCOMPARE(other->name(), QString("Test box"));
        // Holds because the other session was opened moments ago, less than a full minute.
        QCOMPARE(other->loggedTime(), QString("Logged in 0 minutes ago"));
        QVERIFY(other->removeButton());
        QCOMPARE(other->removeButton()->accessibleName(), QString("Remove Test box"));

        // Cancel keeps it; confirm removes it.
        QTest::mouseClick(other->removeButton(), Qt::LeftButton);
        auto* confirm = qobject_cast<ConfirmDialog*>(dialogs().topDialog());
        QVERIFY(confirm);
        QTest::mouseClick(confirm->leftButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogs().topDialog());
        QVERIFY(sessionAlive(otherToken));
        QTest::mouseClick(other->removeButton(), Qt::LeftButton);
        // Cancelling closed the first dialog, so the second click's dialog has to be fetched anew.
        // The row's own pointer is still good, as cancelling leaves the list alone.
        confirm = qobject_cast<ConfirmDialog*>(dialogs().topDialog());
        QVERIFY(confirm);
        QTest::mouseClick(confirm->rightButton(), Qt::LeftButton);
        QTRY_COMPARE(page->rows().size(), 1);
        waitForIdle();
        QVERIFY(!page->rows()[0]->removeButton());
        QVERIFY(!sessionAlive(otherToken));
        QVERIFY(sessionAlive(UserUtils::getToken()));
        const Json removal = service_.requestsTo("/brimsel/api/base/clientUser/V2Offline").back();
        QCOMPARE(jsonText(removal["body"], "flag"), QString("xtoken"));
        // The request carries the token of the client doing the removal, not that of the removed
        // device, which is named by its ID alone.
        QCOMPARE(jsonText(removal["body"], "token"), UserUtils::getToken());
        // The IDs must go out as JSON integers; the same number sent as a string would fail here.
        QVERIFY(removal["body"]["deviceIds"][0].is_number_integer());
    }

    void deleteTheAccount() {
        QVERIFY(signInWithPage("carol@example.com", "Works2024!"));
        const QString token = UserUtils::getToken();
        auto* account = open<AccountPage>("/account");
        QTest::mouseClick(account->deleteAccountEntry(), Qt::LeftButton);
        auto* page = currentPage<DeleteAccountPage>();
        QVERIFY(page);
        press(page->deleteButton());
        QTRY_COMPARE(toast(), QString("Please select Agree before SignIn"));
        // Without the agreement the press ends in the page: no request to delete anything reaches
        // the service.
        QCOMPARE(service_.requestsTo("/brimsel/api/clientUser/destroyData").size(), size_t(0));

        QTest::mouseClick(page->agreeBox(), Qt::LeftButton);
        press(page->deleteButton());
        QTRY_COMPARE(toast(), QString("Delete account success"));
        waitForIdle();
        QVERIFY(GlobalState::instance().isSignOut());
        QCOMPARE(navigator().routeStack(), QStringList({"/main"}));
        // Deletion is checked on both sides: the account and its session are gone from the
        // service, and the user file is empty on the client.
        QVERIFY(!serviceHasAccount("carol@example.com"));
        QVERIFY(!sessionAlive(token));
        QVERIFY(userFile().isEmpty());
    }

    void resetForAnUnknownAddressStaysAtTheFirstStep() {
        auto* page = open<ForgetPasswordPage>("/forgetPassword");
        type(page->emailInput(), "nobody@nuvro.test");
        press(page->button());
        QTRY_COMPARE(toast(), QString("No account uses this e-mail address"));
        waitForIdle();
        // The page moves on to the code only after the service has sent one, so a refusal leaves
        // the address in place, ready to be corrected.
        QVERIFY(page->emailInput()->isVisible());
        QVERIFY(!page->codeInput()->isVisible());
        QVERIFY(page->button()->isEnabled());
        QCOMPARE(page->emailInput()->text(), QString("nobody@nuvro.test"));
    }

    void settingAPasswordTwiceIsRefused() {
        QVERIFY(signInWithPage(alice, alicePassword));
        // The route is pushed directly because the account page hides this entry once there is a
        // password. That is how the request gets as far as the service's refusal.
        auto* page = open<SetPasswordPage>("/setPassword");
        type(page->newPasswordInput(), "Another1!");
        type(page->confirmInput(), "Another1!");
        press(page->confirmButton());
        QTRY_COMPARE(toast(), QString("This account already has a password"));
        waitForIdle();
        QCOMPARE(navigator().currentRoute(), QString("/setPassword"));
        QCOMPARE(page->newPasswordInput()->text(), QString("Another1!"));
        QVERIFY(serviceTakesPassword(alice, alicePassword));
        QCOMPARE(UserUtils::userModule().value()->pwdIsNull, std::optional<bool>(false));
    }

    // A session the service no longer takes ends wherever it is met: here on the device list.
    void aRejectedTokenSignsOut() {
        QVERIFY(signInWithPage(alice, alicePassword));
        // The 401 is set for the device list alone, so the sign-in before it works as usual and
        // the rejection is first met on that page.
        QVERIFY(service_.addRule({{"path", "/brimsel/api/device/list"},
                                  {"status", 401},
                                  {"code", "ERR_TOKEN_EXPIRED"},
                                  {"msg", "Your sign-in has expired, please sign in again"}}) > 0);
        // Puts two pages above the main one, so the final route check shows that the whole stack
        // was cleared and not just the page that met the error.
        open<AccountPage>("/account");
        open<DeviceListPage>("/devices");
        QTRY_VERIFY(GlobalState::instance().isSignOut());
        QTRY_COMPARE(toast(), QString("Your sign-in has expired, please sign in again"));
        waitForIdle();
        QTRY_COMPARE(navigator().routeStack(), QStringList({"/main"}));
        QVERIFY(userFile().isEmpty());
        QVERIFY(!UserUtils::userModule().value());
    }

    // README's pictures: run under Xvfb with NUVRO_SCREENSHOT_DIR set (the platform xcb), each
    // screen is taken from the display as it stands.
    void screenshots() {
        const QString dir = screenshotFolder();
        if (dir.isEmpty()) {
            QSKIP("README's pictures are taken under Xvfb with NUVRO_SCREENSHOT_DIR set");
        }
        const auto take = [&](const QString& name) {
            // A failed picture returns from the lambda alone, so the test is marked failed but
            // goes on to the next screen.
            QVERIFY(takeWindowShot(app_.get(), dir, name));
        };
        open<SignInPage>("/signIn");
        take("sign_in");
        open<SignUpPage>("/signUp");
        take("sign_up");
        navigator().popUntilMain();
        QVERIFY(signInWithPage(alice, alicePassword));
        // Waits for the sign-in toast to disappear, as it would otherwise be in the picture.
        QTRY_VERIFY(toast().isEmpty());
        open<AccountPage>("/account");
        take("account");
        auto* devices = open<DeviceListPage>("/devices");
        QTRY_COMPARE(devices->rows().size(), 1);
        waitForIdle();
        take("devices");
    }

    // A request that gets no answer or a dropped connection leaves the screen usable.
    void failedRequestsLeaveTheScreenUsable_data() {
        // Each row runs as a test of its own, with init() and cleanup() around it. The fault is
        // the service's rule as JSON text, without the path, which the test adds.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("dropped") << "/brimsel/api/base/register/email/sendCode"
                                 << QByteArray(R"({"drop": true})");
        QTest::newRow("not JSON") << "/brimsel/api/base/register/email/sendCode"
                                  << QByteArray(R"({"status": 502, "body": "<html>bad"})");
        QTest::newRow("sign-in dropped")
            << "/brimsel/api/base/V2Login" << QByteArray(R"({"drop": true})");
    }
    void failedRequestsLeaveTheScreenUsable() {
        QFETCH(QString, path);
        QFETCH(QByteArray, fault);
        Json rule = Json::parse(fault.toStdString());
        rule["path"] = path.toStdString();
        QVERIFY(service_.addRule(rule) > 0);
        // The path decides which screen is driven: the V2Login row goes through sign-in, the other
        // two through sending the sign-up code.
        if (path.endsWith("V2Login")) {
            auto* page = open<SignInPage>("/signIn");
            type(page->emailInput(), alice);
            type(page->passwordInput(), alicePassword);
            press(page->signInButton());
            // Any message will do here, since its wording depends on how the request failed. What
            // matters is that something is said and the button works again.
            QTRY_VERIFY(!toast().isEmpty());
            waitForIdle();
            QVERIFY(page->signInButton()->isEnabled());
            QVERIFY(GlobalState::instance().isSignOut());
            return;
        }
        auto* page = open<SignUpPage>("/signUp");
        type(page->emailInput(), "someone@nuvro.test");
        press(page->sendCodeButton());
        QTRY_VERIFY(!toast().isEmpty());
        QVERIFY(toast() != "Send verify code success");
        // Polled because the toast may appear before the button is released. Its first text shows
        // that no countdown began for a code that was never sent.
        QTRY_VERIFY(page->sendCodeButton()->isEnabled());
        QCOMPARE(page->sendCodeButton()->text(), QString("Send verification code"));
    }
};

// The pages are widgets, so the runner is given QApplication; QCoreApplication or QGuiApplication
// couldn't host them.
int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestAccountScreens, QApplication>(argc, argv);
}
#include "tst_account_screens.moc"
