#include "account/login_utils.h"
#include "account/user_utils.h"
#include "account/websocket_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "platform/device_utils.h"
#include "platform/platform_native_utils.h"
#include "platform/user_data_protection.h"
#include "support/desktop_sandbox.h"
#include "support/headless_chromium.h"
#include "support/reference_service.h"
#include "support/signed_out_client.h"
#include "support/temp_install.h"
#include "support/test_data_protection.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTest>

// Stands in for the platform's URL launcher, which the offscreen platform does not have: hands
// the address to the desktop's opener (xdg-open), as the desktop platforms do.
class DesktopOpener : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { HeadlessChromium::openWithDesktop(url.toString()); }
};

// The web sign-in through a real browser: the client opens the reference service's sign-in page
// in Debian's Chromium (headless, the system browser of this test), a person's typing and the
// form's submission are played through the DevTools protocol, the page sends the browser back to
// the client's local callback, and the client ends signed in.
class TestWebSignInBrowser : public QObject {
    Q_OBJECT

    DesktopSandbox desktop_;
    ReferenceService service_;
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<ScopedDataProtection> protection_;
    DesktopOpener opener_;
    QStringList toasts_;

private slots:
    void initTestCase() {
        const QString reason = HeadlessChromium::unavailableReason();
        if (!reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nuvro-test-bus");
        QVERIFY(service_.start());
        QString note;
        AppConfig::instance().environment = service_.clientEnvironment(&note);
        QVERIFY2(note.isEmpty(), qPrintable(note));
        PlatformNativeUtils::init();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().init(false);
        QDesktopServices::setUrlHandler("http", &opener_, "open");
        QDesktopServices::setUrlHandler("https", &opener_, "open");
    }

    void init() {
        QVERIFY(service_.reset());
        install_ = std::make_unique<TempInstall>();
        protection_ = std::make_unique<ScopedDataProtection>();
        LocalStorage::init();
        DeviceUtils::clearCache();
        startSignedOut();
        // The person confirms the question before the browser opens.
        confirmEveryQuestion(toasts_);
        toasts_.clear();
    }

    void cleanup() {
        GlobalState::instance().signState.set(SignState::signOut());
        WebsocketUtils::dispose();
        protection_.reset();
        install_.reset();
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }

    void signInThroughTheBrowsersPage() {
        HeadlessChromium browser;
        auto attempt = LoginUtils::toLoginH5();
        QVERIFY(browser.waitForPage(service_.signInPageUrl()));
        QVERIFY(browser.pageUrl().startsWith(service_.signInPageUrl() + "?code="));
        QVERIFY(GlobalState::instance().signInWaiting());

        // A wrong password first: the page says so and the client keeps waiting.
        // The press comes once the answer is out: the page goes away with it.
        // What the page shows, for a failure's message.
        const auto pageText = [&] {
            const auto text = browser.evaluate("document.body.innerText");
            return text && text->is_string() ? QString::fromStdString(text->get<std::string>())
                                             : QString();
        };
        const auto submit = [&](const QString& password) {
            return browser.evaluate(
                QStringLiteral("document.getElementById('email').value = 'alice@nuvro.test';"
                               "document.getElementById('password').value = '%1';"
                               "setTimeout(() => document.querySelector('button[type=submit]')"
                               ".click(), 50); true")
                    .arg(password));
        };
        QVERIFY2(submit("not-it"), qPrintable(pageText()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto text = browser.evaluate("document.body.innerText");
                return text && QString::fromStdString(text->get<std::string>())
                                   .contains("The e-mail address or the password is wrong");
            },
            15000));
        QVERIFY(GlobalState::instance().isSignOut());

        QVERIFY(browser.waitForPage(service_.signInPageUrl()));
        QVERIFY2(submit("Passw0rd!"), qPrintable(pageText()));
        QTRY_VERIFY_WITH_TIMEOUT(GlobalState::instance().isSignIn(), 30000);
        QCoro::waitFor(attempt);
        QCOMPARE(toasts_, QStringList({"Sign in success"}));
        QVERIFY(!GlobalState::instance().signInWaiting());
        const auto& user = UserUtils::userModule().value();
        QCOMPARE(user->email, std::optional<QString>("alice@nuvro.test"));
        QCOMPARE(user->loginType, std::optional<QString>("email"));
        QVERIFY(!UserUtils::getToken().isEmpty());
        QFile userFile(PathConstant::userInfoFilePath());
        QVERIFY(userFile.open(QIODevice::ReadOnly));
        QVERIFY(UserDataProtection::isProtected(userFile.readAll()));

        // The browser was sent back to the client, which answered with its success page.
        QVERIFY(browser.waitForPage("http://localhost:"));
        QVERIFY(browser.pageUrl().contains("/auth/callback?token="));
        const auto shown = browser.evaluate("document.body.innerText");
        QVERIFY(shown);
        QVERIFY(QString::fromStdString(shown->get<std::string>()).contains("Success!"));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestWebSignInBrowser tests;
    return QTest::qExec(&tests, argc, argv);
}
#include "tst_web_sign_in_browser.moc"
