#include "account/login_utils.h"
#include "account/user_utils.h"
#include "account/websocket_manager.h"
#include "account/websocket_utils.h"
#include "app/nuvro_app.h"
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "i18n/language.h"
#include "network/api/base_client_user_api.h"
#include "platform/device_utils.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/platform_native_utils.h"
#include "platform/user_data_protection.h"
#include "support/client_process.h"
#include "support/desktop_sandbox.h"
#include "support/json_text_member.h"
#include "support/private_namespace.h"
#include "support/reference_service.h"
#include "support/signed_out_client.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/overlay_host.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/main/home/home_state_buttons.h"
#include "ui/pages/main/home/home_widget.h"
#include "ui/pages/main/main_page.h"
#include "ui/router/navigator.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// The system browser, as far as the sign-in needs one: it loads the page it is given, and the
// person in front of it signs in through the service's control API.
class Browser : public QObject {
    Q_OBJECT

public:
    explicit Browser(ReferenceService& service) : service_(service) {}

    Json signInAs = Json::object();
    // The answer of the service's call to the callback: its page and status.
    std::optional<Json> lastCompletion;
    QStringList opened;

public slots:
    void open(const QUrl& url) {
        opened.append(url.toString(QUrl::FullyEncoded));
        QNetworkReply* page = network_.get(QNetworkRequest(url));
        connect(page, &QNetworkReply::finished, this, [this, page] {
            page->deleteLater();
            lastCompletion = service_.completeSignIn(signInAs);
        });
    }

private:
    ReferenceService& service_;
    QNetworkAccessManager network_;
};

// The web sign-in, the session and the WebSocket channel of the client against the reference
// service. The client's services run in this process; the service, and the client that restarts
// on the same files, are real programs.
class TestSignIn : public QObject {
    Q_OBJECT

private:
    // The application's late start-up phase puts a launcher on the desktop: a scratch one.
    DesktopSandbox desktop_;
    ReferenceService service_;
    std::unique_ptr<ClientProcess> install_;
    std::unique_ptr<Browser> browser_;
    QStringList toasts_;
    QStringList routes_;

    QString userFile() const { return PathConstant::userInfoFilePath(); }
    QByteArray userFileBytes() const {
        QFile file(userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Json wsOpenings(qint64 since = 0) {
        Json opened = Json::array();
        for (const Json& entry : service_.journal(since)) {
            if (entry.value("event", "") == "websocket-open") {
                opened.push_back(entry);
            }
        }
        return opened;
    }
    bool signInThroughBrowser() {
        return QCoro::waitFor([]() -> QCoro::Task<bool> {
            co_await LoginUtils::toLoginH5();
            co_return GlobalState::instance().isSignIn();
        }());
    }

private slots:
    void initTestCase() {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/nuvro-test-bus");
        QVERIFY(service_.start());
        // The client's settings of the build, pointed at the service as environment.json would.
        QTemporaryDir dir;
        FileUtils::writeFile(QString::fromStdString(service_.environment().dump()),
                             dir.filePath("environment.json"));
        QString note;
        AppConfig::instance().environment =
            Environment::load(dir.filePath("environment.json"), &note);
        QVERIFY2(note.isEmpty(), qPrintable(note));

        PlatformNativeUtils::init();
        Language::currentLocale().set(QLocale(QLocale::English, QLocale::UnitedStates));
        GlobalState::instance().init(false);
    }

    void init() {
        QVERIFY(service_.reset());
        // The files of an installation that a real client can start on again.
        install_ = std::make_unique<ClientProcess>();
        install_->initPaths();
        loggerManager().resetPrinter();
        auto protection = std::make_unique<LinuxDataProtection>(
            std::make_unique<KeychainSecretStore>("Nuvro", "user-data-key"),
            install_->home() + "/.local/share/nuvro/user-data.key");
        QVERIFY(QCoro::waitFor(protection->prepare()));
        UserDataProtection::install(std::move(protection));
        LocalStorage::init();
        DeviceUtils::clearCache();
        GlobalState::instance().signInWaiting.set(false);
        startSignedOut();
        confirmEveryQuestion(toasts_);
        ViewHooks::instance().openRoute = [this](const QString& route) { routes_.append(route); };
        browser_ = std::make_unique<Browser>(service_);
        QDesktopServices::setUrlHandler("http", browser_.get(), "open");
        QDesktopServices::setUrlHandler("https", browser_.get(), "open");
        toasts_.clear();
        routes_.clear();
    }

    void cleanup() {
        // Each test ends signed out, so that a channel still being opened for it stays shut, and
        // with the service holding no channel of it.
        GlobalState::instance().signState.set(SignState::signOut());
        WebsocketUtils::dispose();
        QTRY_VERIFY2(service_.webSocketConnections().size() == 0,
                     service_.webSocketConnections().dump().c_str());
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        UserDataProtection::install(nullptr);
        loggerManager().resetPrinter();
        PathConstant::reset();
        install_.reset();
    }

    void aBrowserSignInEstablishesTheSessionAndARestartKeepsIt() {
        const qint64 since = service_.lastSeq();
        QVERIFY(signInThroughBrowser());
        QVERIFY(browser_->opened.value(0).startsWith(service_.signInPageUrl() + "?code="));
        QVERIFY(browser_->lastCompletion);
        QVERIFY(QString::fromStdString((*browser_->lastCompletion)["body"].get<std::string>())
                    .contains("Success!"));
        QVERIFY(!GlobalState::instance().signInWaiting());
        QCOMPARE(toasts_, QStringList({"Sign in success"}));

        // The session: the token of the service, kept only protected.
        const QString token = UserUtils::getToken();
        QVERIFY(!token.isEmpty());
        const auto& user = *UserUtils::userModule().value();
        QCOMPARE(user.email, std::optional<QString>("alice@nuvro.test"));
        QCOMPARE(user.loginType, std::optional<QString>("email"));
        QVERIFY(UserDataProtection::isProtected(userFileBytes()));
        QVERIFY(!userFileBytes().contains(token.toUtf8()));
        QVERIFY(UserDataProtection::unprotect(userFileBytes())->contains(token.toUtf8()));
        QVERIFY(!FileUtils::readFile(PathConstant::operationLogPath()).contains(token));

        // The channel: the specified address and headers, accepted by the service.
        QTRY_COMPARE(wsOpenings(since).size(), size_t(1));
        const Json opening = wsOpenings(since)[0];
        const QString deviceCode = QCoro::waitFor(DeviceUtils::getDeviceId());
        QCOMPARE(jsonText(opening, "url"),
                 service_.wsUrl() + "?userIds=alice@nuvro.test_1_10_" + deviceCode);
        QCOMPARE(jsonText(opening["headers"], "x-token"), token);
        QCOMPARE(jsonText(opening["headers"], "x-user-id"),
                 QString("6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01"));
        QVERIFY(opening.value("accepted", false));

        // A restart of the real client on the same files: signed in again without a request.
        WebsocketUtils::dispose();
        const qint64 beforeRestart = service_.lastSeq();
        install_->writeEnvironment(QByteArray::fromStdString(service_.environment().dump()));
        QVERIFY(install_->start());
        QVERIFY(install_->waitForLog("show main view"));
        QTRY_COMPARE_WITH_TIMEOUT(wsOpenings(beforeRestart).size(), size_t(1), 15000);
        for (const Json& entry : service_.journal(beforeRestart)) {
            const QString path = jsonText(entry, "path");
            QVERIFY2(!path.contains("/V2") && !path.endsWith("/getInfo"), qPrintable(path));
        }
        QCOMPARE(jsonText(wsOpenings(beforeRestart)[0]["headers"], "x-token"), token);
        QCOMPARE(install_->terminate(), 0);
    }

    // After a session (a sign-in by password, one through the browser, a sign-out), no file
    // below the configuration folder and no deciphered line of the operation log holds a token
    // or the password in the clear.
    void noSecretIsKeptInTheClear() {
        const qint64 since = service_.lastSeq();
        const QString password = EncryptUtils::aesEncrypt("Passw0rd!");
        QVERIFY(QCoro::waitFor(
            LoginUtils::signIn({.email = "alice@nuvro.test", .password = password})));
        QStringList secrets = {password, "Passw0rd!", UserUtils::getToken()};
        GlobalState::instance().signState.set(SignState::signOut());
        QVERIFY(signInThroughBrowser());
        secrets << UserUtils::getToken();
        for (const Json& entry : service_.requestsTo("/brimsel/api/base/V2GetToken", since)) {
            secrets << jsonText(entry["body"], "token");  // the base token being exchanged
        }
        GlobalState::instance().signState.set(SignState::signOut());
        secrets.removeAll(QString());
        QVERIFY2(secrets.size() >= 5, qPrintable(secrets.join(", ")));

        static const QRegularExpression block("##Begin##(.*)##End##");
        QString deciphered;
        for (const QString& line :
             FileUtils::readFile(PathConstant::operationLogPath()).split('\n')) {
            const auto match = block.match(line);
            deciphered += match.hasMatch() ? EncryptUtils::aesDecrypt(match.captured(1)) : line;
        }
        QVERIFY(deciphered.contains("*** Request ***"));
        QDirIterator files(PathConstant::configDirPath(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            for (const QString& secret : secrets) {
                QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(path));
            }
        }
        for (const QString& secret : secrets) {
            QVERIFY2(!deciphered.contains(secret), qPrintable(secret));
        }
    }

    // The road a person takes: the home tab's connect button, the confirmation, the browser, and
    // back.
    void theHomeTabSignsInThroughTheBrowser() {
        NuvroApp app("en_US");
        app.resize(375, 667);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        auto* page = qobject_cast<MainPage*>(app.navigator()->currentPage());
        QVERIFY(page);
        HomeStateButton* connect = page->homeWidget()->stateButton();
        QVERIFY(connect->isVisible());

        QTest::mouseClick(connect, Qt::LeftButton);
        auto* confirm = qobject_cast<ConfirmDialog*>(app.overlays()->dialogs()->topDialog());
        QVERIFY(confirm);
        QTest::mouseClick(confirm->rightButton(), Qt::LeftButton);
        QTRY_VERIFY(browser_->lastCompletion);
        QVERIFY(browser_->opened.value(0).startsWith(service_.signInPageUrl() + "?code="));
        QTRY_VERIFY(GlobalState::instance().isSignIn());
        QTRY_COMPARE(app.overlays()->toasts()->toast()->text(), QString("Sign in success"));
        QVERIFY(GlobalState::instance().isUnConnected());
        QTRY_VERIFY(!app.overlays()->dialogs()->isLoading());
        QCOMPARE(app.navigator()->routeStack(), QStringList({"/main"}));
        QVERIFY(UserDataProtection::isProtected(userFileBytes()));
    }

    void aCallbackWithoutATokenAnswersTheBlockedPage() {
        browser_->signInAs = {{"omit", {"token"}}};
        signInThroughBrowser();
        QVERIFY(browser_->lastCompletion);
        QVERIFY(QString::fromStdString((*browser_->lastCompletion)["body"].get<std::string>())
                    .contains("Sign in blocked!"));
        QCOMPARE(routes_, QStringList({"/signIn"}));
        QVERIFY(!UserUtils::userModule().value());
        QVERIFY(userFileBytes().isEmpty());
    }

    void aCallbackWhileSignedInChangesNothing() {
        QVERIFY(signInThroughBrowser());
        const QString token = UserUtils::getToken();
        const qint64 since = service_.lastSeq();
        toasts_.clear();
        signInThroughBrowser();
        QCOMPARE(toasts_, QStringList({"Please don't sign in repeatedly"}));
        QCOMPARE(UserUtils::getToken(), token);
        QCOMPARE(service_.requestsTo("/brimsel/api/base/V2GetToken", since).size(), size_t(0));
    }

    void anEmailSignInWithAWrongPasswordStoresNothing() {
        LocalStorage::setString(StorageKeys::account, "before@example.com");
        const bool signedIn = QCoro::waitFor(LoginUtils::signIn(
            {.email = "alice@nuvro.test", .password = EncryptUtils::aesEncrypt("wrong")}));
        QVERIFY(!signedIn);
        QCOMPARE(toasts_, QStringList({"The e-mail address or the password is wrong"}));
        QVERIFY(!UserUtils::userModule().value());
        QVERIFY(userFileBytes().isEmpty());
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("before@example.com"));
        QVERIFY(GlobalState::instance().isSignOut());

        QVERIFY(QCoro::waitFor(LoginUtils::signIn(
            {.email = "alice@nuvro.test", .password = EncryptUtils::aesEncrypt("Passw0rd!")})));
        QCOMPARE(UserUtils::userModule().value()->loginType, std::optional<QString>("password"));
        QCOMPARE(LocalStorage::getString(StorageKeys::account), QString("alice@nuvro.test"));
    }

    void theOfflinePushSignsOutWithOneAcknowledgement() {
        QVERIFY(signInThroughBrowser());
        QTRY_COMPARE(wsOpenings().size(), size_t(1));
        FileUtils::writeFile("{\"mixed-port\":1}", PathConstant::configFilePath());
        const qint64 since = service_.lastSeq();
        QCOMPARE(service_.pushWebSocket({{"kind", "ackOffline"}}), 1);
        QTRY_VERIFY(GlobalState::instance().isOffline());
        const auto messages = [&] {
            QStringList texts;
            for (const Json& entry : service_.journal(since)) {
                if (entry.value("event", "") == "websocket-message") {
                    texts.append(jsonText(entry, "text"));
                }
            }
            return texts;
        };
        QTRY_COMPARE(messages().size(), 1);
        QTest::qWait(500);
        QCOMPARE(messages(), QStringList({"{\"code\":4013}"}));
        QVERIFY(!UserUtils::userModule().value());
        QVERIFY(userFileBytes().isEmpty());
        QCOMPARE(FileUtils::readFile(PathConstant::configFilePath()), QString());
    }

    void aDroppedChannelReopensAfterFiveSecondsUntilSignOut() {
        QVERIFY(signInThroughBrowser());
        QTRY_COMPARE(wsOpenings().size(), size_t(1));
        const Json first = wsOpenings()[0];
        const qint64 since = service_.lastSeq();
        QElapsedTimer pause;
        pause.start();
        QCOMPARE(service_.closeWebSockets(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(wsOpenings(since).size(), size_t(1), 15000);
        QVERIFY(pause.elapsed() >= 5000);
        const Json again = wsOpenings(since)[0];
        QCOMPARE(jsonText(again, "url"), jsonText(first, "url"));
        QCOMPARE(again["headers"]["x-token"], first["headers"]["x-token"]);
        QCOMPARE(again["headers"]["x-user-id"], first["headers"]["x-user-id"]);
        QVERIFY(again.value("accepted", false));

        // Dropped once more, and the user signs out during the pause: nothing opens again.
        QTRY_COMPARE(service_.webSocketConnections().size(), size_t(1));
        const qint64 beforeSignOut = service_.lastSeq();
        QCOMPARE(service_.closeWebSockets(), 1);
        QTRY_VERIFY(WebsocketManager::instance().isReconnectPending());
        GlobalState::instance().signState.set(SignState::signOut());
        QTest::qWait(6500);
        QCOMPARE(wsOpenings(beforeSignOut).size(), size_t(0));
    }

    void aTokenCodeInAnyAnswerEndsTheSession() {
        QVERIFY(signInThroughBrowser());
        FileUtils::writeFile("{\"mixed-port\":1}", PathConstant::configFilePath());
        QVERIFY(service_.addRule({{"path", "/brimsel/api/clientUser/regionalRestrict/check"},
                                  {"status", 401},
                                  {"code", "ERR_TOKEN_EXPIRED"},
                                  {"msg", "The session has expired"}}) > 0);
        QVERIFY(!QCoro::waitFor(BaseClientUserApi::instance().checkRegionalAvailability()));
        QVERIFY(toasts_.contains("The session has expired"));
        QVERIFY(GlobalState::instance().isSignOut());
        QVERIFY(!UserUtils::userModule().value());
        QVERIFY(userFileBytes().isEmpty());
        QCOMPARE(FileUtils::readFile(PathConstant::configFilePath()), QString());
        QTRY_VERIFY2(service_.webSocketConnections().size() == 0,
                     service_.webSocketConnections().dump().c_str());
    }
};

int main(int argc, char* argv[]) {
    return runTestsInPrivateNamespace<TestSignIn, QApplication>(argc, argv);
}
#include "tst_sign_in.moc"
