// The reference service's account endpoints driven through the client's own API groups: sign-up
// with an e-mailed code, password sign-in, the token exchange, the user record, passwords, the
// device list with remote removal, sign-out and deletion.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "global/view_hooks.h"
#include "network/api/base_api.h"
#include "network/api/base_client_user_api.h"
#include "network/api/client_user_api.h"
#include "network/api/device_api.h"
#include "support/reference_service.h"
#include "support/temp_install.h"

#include <QTest>

namespace {

QString text(const NetResponse& response, const char* key) {
    if (!response.data || !response.data->contains("data") ||
        !(*response.data)["data"].is_object()) {
        return {};
    }
    return QString::fromStdString((*response.data)["data"].value(key, ""));
}

}  // namespace

class TestServiceAccount : public QObject {
    Q_OBJECT

private:
    TempInstall install_;
    ReferenceService service_;

    // Signs in with e-mail and password as the client does and makes the session current.
    QString signIn(const QString& email, const QString& password, const QString& deviceCode) {
        SignInRequestEntity login;
        login.username = email;
        login.password = EncryptUtils::aesEncrypt(password);
        const NetResponse base = QCoro::waitFor(BaseApi::instance().signInV2(login));
        if (!base.isSuccess()) {
            return {};
        }
        GetTokenRequestEntity exchange;
        exchange.deviceCode = deviceCode;
        exchange.deviceName = QStringLiteral("Test box");
        exchange.deviceOs = QStringLiteral("linux_6.1");
        exchange.deviceType = QStringLiteral("linux");
        exchange.flag = QStringLiteral("password");
        exchange.token = text(base, "baseToken");
        exchange.fcmToken = deviceCode;
        const NetResponse session = QCoro::waitFor(BaseApi::instance().getTokenV2(exchange));
        const QString token = text(session, "token");
        UserInfoResponseData user;
        user.token = token;
        UserUtils::userModule().set(user);
        return token;
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        AppConfig::instance().environment.apiHost = service_.apiHost();
        LocalStorage::initWithFile(install_.path() + "/config_sp.json");
        ViewHooks::instance().showToast = [](const QString&) {};
    }
    void init() { QVERIFY(service_.reset()); }

    void signUpThenSignInThenChangePassword() {
        const QString email = QStringLiteral("dana@nuvro.test");
        SendEmailCodeEntity send;
        send.email = email;
        QVERIFY(QCoro::waitFor(BaseApi::instance().sendSignUpEmailCode(send)).isSuccess());
        const QString code = service_.lastEmailedCode(email);
        QCOMPARE(code.size(), 6);

        SignUpRequestEntity signUp;
        signUp.deviceCode = QStringLiteral("dev-a");
        signUp.email = email;
        signUp.password = EncryptUtils::aesEncrypt(QStringLiteral("Start123!"));
        signUp.verifyCode =
            code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        NetResponse answer = QCoro::waitFor(BaseApi::instance().signUp(signUp));
        QCOMPARE(answer.code, QStringLiteral("ERR_VERIFY_CODE"));
        signUp.verifyCode = code;
        QVERIFY(QCoro::waitFor(BaseApi::instance().signUp(signUp)).isSuccess());
        answer = QCoro::waitFor(BaseApi::instance().signUp(signUp));
        QCOMPARE(answer.code, QStringLiteral("ERR_EMAIL_REGISTERED"));

        QVERIFY(signIn(email, QStringLiteral("wrong-one"), "dev-a").isEmpty());
        const QString token = signIn(email, QStringLiteral("Start123!"), "dev-a");
        QVERIFY(!token.isEmpty());
        answer = QCoro::waitFor(BaseClientUserApi::instance().getUserInfo(token));
        QVERIFY(answer.isSuccess());
        const auto record = UserInfoResponseData::fromJson((*answer.data)["data"]);
        QCOMPARE(record.email, email);
        QCOMPARE(record.pwdIsNull, false);
        QCOMPARE(record.token, token);

        ModifyPasswordRequestEntity change;
        change.oldPwd = EncryptUtils::aesEncrypt(QStringLiteral("not-it-at-all"));
        change.newPwd = EncryptUtils::aesEncrypt(QStringLiteral("Second456!"));
        QCOMPARE(QCoro::waitFor(BaseClientUserApi::instance().modifyPassword(change)).code,
                 QStringLiteral("ERR_OLD_PASSWORD_WRONG"));
        change.oldPwd = EncryptUtils::aesEncrypt(QStringLiteral("Start123!"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().modifyPassword(change)).isSuccess());
        // The session ended with the change.
        answer = QCoro::waitFor(DeviceApi::instance().getDeviceList());
        QCOMPARE(answer.code, QStringLiteral("PWD_HAS_MODIFIED"));
        QVERIFY(!signIn(email, QStringLiteral("Second456!"), "dev-a").isEmpty());
    }

    void passwordResetWithTheEmailedCode() {
        const QString email = QStringLiteral("alice@nuvro.test");
        SendEmailCodeEntity send;
        send.email = QStringLiteral("nobody@nuvro.test");
        QCOMPARE(QCoro::waitFor(ClientUserApi::instance().sendForgetPasswordCode(send)).code,
                 QStringLiteral("ERR_EMAIL_NOT_REGISTERED"));
        send.email = email;
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().sendForgetPasswordCode(send)).isSuccess());
        ForgetPasswordRequestEntity reset;
        reset.email = email;
        reset.code = service_.lastEmailedCode(email);
        reset.password = EncryptUtils::aesEncrypt(QStringLiteral("short"));
        QCOMPARE(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).code,
                 QStringLiteral("ERR_PASSWORD_FORMAT"));
        reset.password = EncryptUtils::aesEncrypt(QStringLiteral("Renewed789!"));
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).isSuccess());
        // A code serves once.
        QCOMPARE(QCoro::waitFor(ClientUserApi::instance().forgetPassword(reset)).code,
                 QStringLiteral("ERR_VERIFY_CODE"));
        QVERIFY(signIn(email, QStringLiteral("Passw0rd!"), "dev-r").isEmpty());
        QVERIFY(!signIn(email, QStringLiteral("Renewed789!"), "dev-r").isEmpty());
    }

    void firstPasswordDevicesAndDeletion() {
        const QString first = signIn("carol@example.com", "Works2024!", "dev-1");
        const QString second = signIn("carol@example.com", "Works2024!", "dev-2");
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        NetResponse answer = QCoro::waitFor(DeviceApi::instance().getDeviceList());
        QVERIFY(answer.isSuccess());
        const Json devices = (*answer.data)["data"];
        QCOMPARE(devices.size(), std::size_t(2));
        QCOMPARE(devices[0].value("code", ""), "dev-1");

        RemoveDeviceRequestEntity removal;
        removal.flag = QStringLiteral("xtoken");
        removal.token = second;
        removal.deviceIds = std::vector<qint64>{std::stoll(devices[0].value("deviceID", "0"))};
        QVERIFY(QCoro::waitFor(ClientUserApi::instance().removeDevice(removal)).isSuccess());
        UserInfoResponseData user;
        user.token = first;
        UserUtils::userModule().set(user);
        QCOMPARE(QCoro::waitFor(DeviceApi::instance().getDeviceList()).code,
                 QStringLiteral("BLACK_TOKEN"));

        user.token = second;
        UserUtils::userModule().set(user);
        InitPasswordRequestEntity init;
        init.password = EncryptUtils::aesEncrypt(QStringLiteral("Another1!"));
        QCOMPARE(QCoro::waitFor(BaseClientUserApi::instance().initPassword(init)).code,
                 QStringLiteral("ERR_PASSWORD_ALREADY_SET"));
        QVERIFY(QCoro::waitFor(BaseClientUserApi::instance().destroyData()).isSuccess());
        QCOMPARE(QCoro::waitFor(DeviceApi::instance().getDeviceList()).code,
                 QStringLiteral("ERR_ACCOUNT_NOT_EXIST"));
    }
};

QTEST_GUILESS_MAIN(TestServiceAccount)
#include "tst_service_account.moc"
