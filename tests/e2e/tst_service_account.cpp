// The reference service's account endpoints driven through the client's own API groups: sign-up
// with an e-mailed code, password sign-in, the token exchange, the user record, passwords, the
// device list with remote removal, sign-out and deletion.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "global/view_hooks.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"
#include "network/api/client_user_api.h"
#include "network/api/device_api.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"

#include <QTest>

// One service process serves all the tests and init() resets it before each. The client's own
// singletons are not reset there: the stored user and the sign state carry over, so a test has to
// sign in or store the token it needs before calling an endpoint that takes none.
class TestServiceAccount : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    ReferenceService service_;

private slots:
    // The service has to run first, since its address is known only then, and apiHost must be set
    // before the first API call. The empty toast hook lets calls fail on purpose without a view to
    // show the message.
    void initTestCase() {
        QVERIFY(service_.start());
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [](const QString&) {};
    }
    // Runs before each test function and each data row, so the passwords, sessions and deleted
    // accounts of one test do not reach the next.
    void init() { QVERIFY(service_.reset()); }

    void signUpThenSignInThenChangePassword() {
        const QString email = QStringLiteral("dana@nuvro.test");
        SendEmailCodeEntity send;
        send.email = email;
        QVERIFY(QCoro::waitFor(BaseApi::instance().sendSignUpEmailCode(send)).ok());
        const QString code = service_.lastEmailedCode(email);
        QCOMPARE(code.size(), 6);

        SignUpRequestEntity signUp;
        signUp.deviceCode = QStringLiteral("dev-a");
        signUp.email = email;
        signUp.password = EncryptUtils::aesEncrypt(QStringLiteral("Start123!"));
        // Picks a code that is certain to be wrong: 000000, or 000001 should the e-mailed one
        // happen to be 000000.
        signUp.verifyCode =
            code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        auto answer = QCoro::waitFor(BaseApi::instance().signUp(signUp));
        QCOMPARE(answer.failure().code, QStringLiteral("ERR_VERIFY_CODE"));
        // The failed attempt above has not used up the e-mailed code; it still registers the
        // account.
        signUp.verifyCode = code;
        QVERIFY(QCoro::waitFor(BaseApi::instance().signUp(signUp)).ok());
        // The same request once more. The address is now taken, and the answer says so instead of
        // complaining about the code.
        answer = QCoro::waitFor(BaseApi::instance().signUp(signUp));
        QCOMPARE(answer.failure().code, QStringLiteral("ERR_EMAIL_REGISTERED"));

        // signInThroughApi() returns an empty token when the sign-in is refused. After a
        // successful one the session is also the client's stored user, which modifyPassword() and
        // getDeviceList() rely on below.
        QVERIFY(signInThroughApi(email, QStringLiteral("wrong-one"), "dev-a").isEmpty());
        const QString token = signInThroughApi(email, QStringLiteral("Start123!"), "dev-a");
        QVERIFY(!token.isEmpty());
        const auto info = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(token));
        // Two checks, because an answer can arrive without data; only then may the record be
        // dereferenced.
        QVERIFY(info && info->data);
        const UserInfoResponseData record = *info->data;
        QCOMPARE(record.email, email);
        QCOMPARE(record.pwdIsNull, false);
        QCOMPARE(record.token, token);

        ModifyPasswordRequestEntity change;
        change.oldPwd = EncryptUtils::aesEncrypt(QStringLiteral("not-it-at-all"));
        change.newPwd = EncryptUtils::aesEncrypt(QStringLiteral("Second456!"));
        QCOMPARE(
            QCoro::waitFor(BaseClientUserApi::instance().modifyPassword(change)).failure().code,
            QStringLiteral("ERR_OLD_PASSWORD_WRONG"));
        // The refused change left the session alive, so the same one can try again with the right
        // old password.
        change.oldPwd = EncryptUtils::aesEncrypt(QStringLiteral("Start123!"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().modifyPassword(change)).ok());
        // The session ended with the change.
        QCOMPARE(QCoro::waitFor(DeviceApi::instance().getDeviceList()).failure().code,
                 QStringLiteral("PWD_HAS_MODIFIED"));
        QVERIFY(!signInThroughApi(email, QStringLiteral("Second456!"), "dev-a").isEmpty());
    }

    void passwordResetWithTheEmailedCode() {
        const QString email = QStringLiteral("alice@nuvro.test");
        SendEmailCodeEntity send;
        send.email = QStringLiteral("nobody@nuvro.test");
        QCOMPARE(
            QCoro::waitFor(ClientUserApi::instance().sendForgetPasswordCode(send)).failure().code,
            QStringLiteral("ERR_EMAIL_NOT_REGISTERED"));
        send.email = email;
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().sendForgetPasswordCode(send)).ok());
        ForgetPasswordRequestEntity reset;
        reset.email = email;
        reset.code = service_.lastEmailedCode(email);
        // The code is right here and only the password is too short. This refusal must leave the
        // code unused, because the next attempt sends it again.
        reset.password = EncryptUtils::aesEncrypt(QStringLiteral("short"));
        QCOMPARE(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).failure().code,
                 QStringLiteral("ERR_PASSWORD_FORMAT"));
        reset.password = EncryptUtils::aesEncrypt(QStringLiteral("Renewed789!"));
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).ok());
        // A code serves once.
        QCOMPARE(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).failure().code,
                 QStringLiteral("ERR_VERIFY_CODE"));
        // The reset replaces the password: the old one no longer signs in and the new one does.
        QVERIFY(signInThroughApi(email, QStringLiteral("Passw0rd!"), "dev-r").isEmpty());
        QVERIFY(!signInThroughApi(email, QStringLiteral("Renewed789!"), "dev-r").isEmpty());
    }

    void signOutEndsOnlyThisDevice() {
        // Two sessions of one account on two devices; the second sign-in must not end the first.
        const QString leaving = signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-x");
        const QString staying = signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-y");
        QVERIFY(!leaving.isEmpty() && !staying.isEmpty());
        LogoutRequestEntity logout;
        logout.deviceCode = QStringLiteral("dev-x");
        // Taken from the user that the last sign-in stored. Both sessions belong to the same
        // account, so the uuid fits either device.
        logout.userUuid = UserUtils::userModule().value()->uuid;
        logout.email = QStringLiteral("alice@nuvro.test");

        // A session cannot sign another device out by naming it.
        UserUtils::refreshToken(staying);
        // The call reports success although it ends nothing: the token is that of dev-y while the
        // body names dev-x. Only the check on the next line shows that dev-x is still signed in.
        QVERIFY(QCoro::waitFor(BaseApi::instance().logout(logout)).ok());
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(leaving)).ok());

        // logout() takes its token from the stored user and not from the entity, so the session to
        // be ended has to be put there first.
        UserUtils::refreshToken(leaving);
        QVERIFY(QCoro::waitFor(BaseApi::instance().logout(logout)).ok());
        // The journal already holds the logout sent with the other token, so the last entry is the
        // one to look at.
        const Json asked = service_.requestsTo("/brimsel/api/base/logout").back();
        QCOMPARE(QString::fromStdString(asked["headers"].value("x-token", "")), leaving);
        QCOMPARE(QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(leaving)).failure().code,
                 QStringLiteral("BLACK_TOKEN"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(staying)).ok());
        // Signing out twice is harmless.
        QVERIFY(QCoro::waitFor(BaseApi::instance().logout(logout)).ok());
    }

    void refusedTokensSignTheClientOut_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("code");
        QTest::newRow("none") << ""
                              << "ERR_TOKEN_NOT_EXIST";
        QTest::newRow("forged") << "forged-token"
                                << "ERR_INVALID_TOKEN";
        // "expire" is a marker for the test body, not a token: an expired token must first be
        // issued by the running service.
        QTest::newRow("expired") << "expire"
                                 << "ERR_TOKEN_EXPIRED";
    }
    void refusedTokensSignTheClientOut() {
        QFETCH(QString, token);
        QFETCH(QString, code);
        if (token == QLatin1String("expire")) {
            token = signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-e");
            // Moves the expiry of a real session to 1, long past, so the token is known to the
            // service and refused only for its age.
            QVERIFY(
                service_.patchState({{"sessions", {{token.toStdString(), {{"expiresAt", 1}}}}}}));
        }
        // Set by hand because two of the rows never sign in. Without it, a state left at signed
        // out would let the last check pass even if the refusal changed nothing.
        GlobalState::instance().signState.set(SignState::signIn());
        const auto answer = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(token));
        QCOMPARE(answer.failure().code, code);
        QVERIFY(!answer.failure().message.isEmpty());
        QVERIFY(answer.failure().endedSession());
        QCOMPARE(service_.requestsTo("/brimsel/api/clientUser/getInfo").back()["status"], 401);
        QCOMPARE(GlobalState::instance().signState(), SignState::signOut());
    }

    void browserAccountSetsAFirstPassword() {
        const QString email = QStringLiteral("bob@nuvro.test");
        GetTokenRequestEntity exchange;
        exchange.deviceCode = QStringLiteral("dev-b");
        exchange.flag = QStringLiteral("google");
        // Stands in for the browser: the control API issues the base token that the exchange below
        // turns into a session. It is empty on failure, and the message then gives the service's
        // reason.
        exchange.token = service_.webSignInBaseToken(email, "google");
        QVERIFY2(!exchange.token->isEmpty(), qPrintable(service_.lastControlError()));
        const auto session = QCoro::waitFor(BaseApi::instance().getTokenV2(exchange));
        QVERIFY(session && session->data);
        UserInfoResponseData user;
        user.token = session->data->token;
        // The exchange is called directly, so the session token has to be stored by hand before
        // getUserInfo() can be called without one.
        UserUtils::userModule().set(user);
        auto info = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo());
        // The default is the failing value, so a record without the member does not pass; after
        // initPassword() the check uses true for the same reason.
        QCOMPARE(info.value().data->pwdIsNull.value_or(false), true);

        ModifyPasswordRequestEntity change;
        change.oldPwd = EncryptUtils::aesEncrypt(QStringLiteral("anything"));
        change.newPwd = EncryptUtils::aesEncrypt(QStringLiteral("First123!"));
        // With no password set, no old password can be right, and the service says that instead of
        // calling this one wrong.
        QCOMPARE(
            QCoro::waitFor(BaseClientUserApi::instance().modifyPassword(change)).failure().code,
            QStringLiteral("ERR_PASSWORD_NOT_SET"));
        InitPasswordRequestEntity init;
        init.password = EncryptUtils::aesEncrypt(QStringLiteral("First123!"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().initPassword(init)).ok());
        // Unlike a password change, setting the first password keeps the session: the stored token
        // still gets the record.
        info = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo());
        QCOMPARE(info.value().data->pwdIsNull.value_or(true), false);
        QVERIFY(!signInThroughApi(email, QStringLiteral("First123!"), "dev-b2").isEmpty());
    }

    void firstPasswordDevicesAndDeletion() {
        const QString first = signInThroughApi("carol@example.com", "Works2024!", "dev-1");
        const QString second = signInThroughApi("carol@example.com", "Works2024!", "dev-2");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        // Asked with the session of dev-2, the last to sign in, and it lists both devices of the
        // account.
        const auto answer = QCoro::waitFor(DeviceApi::instance().getDeviceList());
        QVERIFY(answer && answer->data);
        const std::vector<DeviceListResponseData> devices = *answer->data;
        // Checked before devices[0] is used; a failed QCOMPARE leaves the test function, so the
        // index is reached only with two entries.
        QCOMPARE(devices.size(), std::size_t(2));
        QCOMPARE(devices[0].code.get(), QStringLiteral("dev-1"));

        RemoveDeviceRequestEntity removal;
        removal.flag = QStringLiteral("xtoken");
        // The second device removes the first: the token is that of dev-2 and the id that of
        // dev-1. The list gives ids as text while the removal wants numbers, hence the conversion.
        removal.token = second;
        removal.deviceIds = std::vector<qint64>{devices[0].deviceID.get().toLongLong()};
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().removeDevice(removal)).ok());
        // Switches the client to the removed device's token to show that its session has ended.
        UserInfoResponseData user;
        user.token = first;
        UserUtils::userModule().set(user);
        QCOMPARE(QCoro::waitFor(DeviceApi::instance().getDeviceList()).failure().code,
                 QStringLiteral("BLACK_TOKEN"));

        user.token = second;
        UserUtils::userModule().set(user);
        InitPasswordRequestEntity init;
        init.password = EncryptUtils::aesEncrypt(QStringLiteral("Another1!"));
        // The account signs in with a password, so a first one cannot be set over it; changing it
        // takes the old password.
        QCOMPARE(QCoro::waitFor(BaseClientUserApi::instance().initPassword(init)).failure().code,
                 QStringLiteral("ERR_PASSWORD_ALREADY_SET"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().destroyData()).ok());
        // The token is still sent after the deletion, but the answer names the missing account and
        // not a BLACK_TOKEN as for the removed device.
        QCOMPARE(QCoro::waitFor(DeviceApi::instance().getDeviceList()).failure().code,
                 QStringLiteral("ERR_ACCOUNT_NOT_EXIST"));
    }
};

QTEST_GUILESS_MAIN(TestServiceAccount)
#include "tst_service_account.moc"
