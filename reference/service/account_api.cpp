/*
 * Answers the account requests over HTTP: it checks the input here and leaves accounts, sessions
 * and devices to AccountService. A handler takes its fields one by one, and the first that fails
 * becomes the reply. Signing up runs sendCode, then registerAccount, which redeems the code;
 * signing in runs signIn for a base token, then getToken, which trades it for a session. E-mailed
 * codes are kept in the store's "emailCodes" list, where the order of sending matters. Nothing is
 * rolled back after a refusal, so the checks come before the changes they guard.
 */
#include "account_api.h"

#include "request_fields.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace {

const QString base = QStringLiteral("/brimsel/api");

// Shared by the four handlers that set a password, so that they refuse with the same code and
// text; the rule itself is in Validation::isPassword.
HttpReply passwordRuleError() {
    return Envelope::error(400, "ERR_PASSWORD_FORMAT",
                           QStringLiteral("The password must have at least 8 letters, digits or "
                                          "symbols"));
}

}  // namespace

// The handlers capture `this`, so this object must live as long as the router can call them. Two
// routes share sendCode and differ in the purpose alone, which must be spelled as in the
// redeemCode calls of registerAccount and forgetPassword, or a code that was sent could not be
// redeemed.
void AccountApi::addRoutes(Router& router) {
    router.add("POST", base + "/base/register/email/sendCode",
               [this](const HttpRequestData& r) { return sendCode(r, "register"); });
    router.add("POST", base + "/base/register/check",
               [this](const HttpRequestData& r) { return registerAccount(r); });
    router.add("POST", base + "/base/V2Login",
               [this](const HttpRequestData& r) { return signIn(r); });
    router.add("POST", base + "/base/V2GetToken",
               [this](const HttpRequestData& r) { return getToken(r); });
    router.add("POST", base + "/base/logout",
               [this](const HttpRequestData& r) { return logout(r); });
    router.add("GET", base + "/clientUser/getInfo",
               [this](const HttpRequestData& r) { return getInfo(r); });
    router.add("POST", base + "/clientUser/modifyPwd",
               [this](const HttpRequestData& r) { return modifyPassword(r); });
    router.add("POST", base + "/clientUser/initPwd",
               [this](const HttpRequestData& r) { return initPassword(r); });
    router.add("POST", base + "/clientUser/destroyData",
               [this](const HttpRequestData& r) { return destroyData(r); });
    router.add("POST", base + "/base/clientUser/V2Offline",
               [this](const HttpRequestData& r) { return removeDevices(r); });
    router.add("POST", base + "/base/clientUser/forgetPwd/send",
               [this](const HttpRequestData& r) { return sendCode(r, "resetPassword"); });
    router.add("POST", base + "/base/clientUser/forgetPwd/check",
               [this](const HttpRequestData& r) { return forgetPassword(r); });
    router.add("GET", base + "/device/list",
               [this](const HttpRequestData& r) { return deviceList(r); });
}

// Stores a fresh code for the address under the given purpose. Older entries stay in the list;
// redeemCode passes over them because it starts from the newest.
HttpReply AccountApi::sendCode(const HttpRequestData& request, const char* purpose) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(email, RequestFields::text(body, "email"));
    if (!Validation::isEmail(email)) {
        return Envelope::badRequest(QStringLiteral("\"%1\" is not an e-mail address").arg(email));
    }
    // qstrcmp compares the text, not the pointers. The two purposes need opposite states: signing
    // up needs an address without an account, a password reset needs one with an account.
    const bool registering = qstrcmp(purpose, "register") == 0;
    if (registering && accounts_.account(email)) {
        return Envelope::error(409, "ERR_EMAIL_REGISTERED",
                               QStringLiteral("This e-mail address already has an account"));
    }
    if (!registering && !accounts_.account(email)) {
        return Envelope::error(404, "ERR_EMAIL_NOT_REGISTERED",
                               QStringLiteral("No account uses this e-mail address"));
    }
    // bounded(1000000) gives 0 to 999999, and the padding keeps six digits: 4217 becomes "004217".
    // The code is stored and compared as text, so the leading zeros count.
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar('0'));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Appending keeps the list in order of sending, which redeemCode and lastEmailedCode rely on
    // when they walk it backwards. The address is stored in lower case because both compare it
    // with a lower-cased one.
    store_.doc()["emailCodes"].push_back({
        {"email", toStd(email.toLower())},
        {"purpose", purpose},
        {"code", toStd(code)},
        {"sentAt", now},
        {"expiresAt", now + store_.setting("emailCodeTtlSeconds", 600)},
        {"used", false},
    });
    return Envelope::ok();
}

// The keys are fetched from the store at each call, not kept in this object. A failure comes back
// as the reply to send, in the second alternative of the variant.
std::variant<QString, HttpReply> AccountApi::decryptedPassword(const Json& body,
                                                               const char* key) const {
    return RequestFields::password(body, key, SharedSettings::cipherKeys(store_));
}

// Walks from the newest entry back and lets the first one with this address and purpose decide. A
// register code therefore neither satisfies nor hides a resetPassword code for the same address.
bool AccountApi::redeemCode(const QString& email, const char* purpose, const QString& code) {
    Json& codes = store_.doc()["emailCodes"];
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        if (textMember(*it, "email") != email.toLower() || it->value("purpose", "") != purpose) {
            continue;
        }
        // Only the newest code of an address counts; sending again replaces the older ones.
        if (it->value("used", true) || it->value("expiresAt", qint64(0)) < now ||
            textMember(*it, "code") != code) {
            return false;
        }
        (*it)["used"] = true;
        return true;
    }
    return false;
}

// Purpose, use and expiry are not looked at, so the result may be a code that redeemCode would
// refuse. With no match the result is JSON null.
Json AccountApi::lastEmailedCode(const QString& email) const {
    const Json& codes = store_.doc()["emailCodes"];
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        if (email.isEmpty() || textMember(*it, "email") == email.toLower()) {
            return *it;
        }
    }
    return nullptr;
}

HttpReply AccountApi::registerAccount(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(email, RequestFields::text(body, "email"));
    TAKE_OR_ANSWER(code, RequestFields::text(body, "verifyCode"));
    TAKE_OR_ANSWER(password, decryptedPassword(body, "password"));
    if (!Validation::isEmail(email)) {
        return Envelope::badRequest(QStringLiteral("\"%1\" is not an e-mail address").arg(email));
    }
    if (accounts_.account(email)) {
        return Envelope::error(409, "ERR_EMAIL_REGISTERED",
                               QStringLiteral("This e-mail address already has an account"));
    }
    if (!Validation::isPassword(password)) {
        return passwordRuleError();
    }
    // Redeemed last because success uses the code up: a taken address or a badly formed password
    // is refused above and leaves the code good for another try.
    if (!redeemCode(email, "register", code)) {
        return Envelope::error(400, "ERR_VERIFY_CODE",
                               QStringLiteral("The verification code is wrong or has expired"));
    }
    // The result can be ignored: createAccount returns false just for an existing account, which
    // was ruled out above.
    accounts_.createAccount(email, password);
    return Envelope::ok();
}

// First half of signing in. The reply holds a base token, not a session, and an unknown address
// gets the same answer as a wrong password.
HttpReply AccountApi::signIn(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(email, RequestFields::text(body, "username"));
    TAKE_OR_ANSWER(password, decryptedPassword(body, "password"));
    if (!accounts_.checkPassword(email, password)) {
        return Envelope::error(400, "ERR_LOGIN_FAILED",
                               QStringLiteral("The e-mail address or the password is wrong"));
    }
    // The type "password" is stored with the token, and the client must send the same word as
    // "flag" to getToken.
    return Envelope::ok(Json{{"baseToken", toStd(accounts_.issueBaseToken(email, "password"))}});
}

// Second half of signing in: trades the base token for a session tied to one device.
HttpReply AccountApi::getToken(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(token, RequestFields::text(body, "token"));
    TAKE_OR_ANSWER(flag, RequestFields::text(body, "flag"));
    TAKE_OR_ANSWER(deviceCode, RequestFields::text(body, "deviceCode"));
    // Comes after the required fields because redeeming removes the token; a request without a
    // deviceCode is refused while the token can still be used. It also confirms that the account
    // exists, which openSession needs.
    TAKE_OR_ANSWER(email, accounts_.redeemBaseToken(token, flag));
    // Only the device code is required; the other members fall back to a default. The values
    // follow the order of DeviceInfo's members.
    const DeviceInfo device{deviceCode,
                            textMember(body, "deviceName").value_or(QStringLiteral("unknown")),
                            textMember(body, "deviceOs").value_or(QString()),
                            textMember(body, "deviceType").value_or(QStringLiteral("unknown"))};
    qint64 expiresAt = 0;
    const QString session = accounts_.openSession(email, device, &expiresAt);
    return Envelope::ok(Json{
        {"deviceCode", toStd(deviceCode)}, {"expiresAt", expiresAt}, {"token", toStd(session)}});
}

HttpReply AccountApi::logout(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(deviceCode, RequestFields::text(body, "deviceCode"));
    TAKE_OR_ANSWER(uuid, RequestFields::text(body, "userUuid"));
    // Only the session that asks can end itself: the device and user named in the body are
    // checked against it, never trusted alone. Without a live session there is nothing to end.
    const auto session = accounts_.authorize(request);
    const auto* caller = std::get_if<SessionRef>(&session);
    if (caller && caller->deviceCode == deviceCode && caller->uuid == uuid) {
        // No notice is sent, since the device being signed out is the one asking.
        accounts_.signOutDevice(caller->email, caller->deviceId, "BLACK_TOKEN", false, false);
    }
    return Envelope::ok();
}

HttpReply AccountApi::getInfo(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    return Envelope::ok(accounts_.userRecord(session), true);
}

HttpReply AccountApi::modifyPassword(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(oldPassword, decryptedPassword(body, "oldPwd"));
    TAKE_OR_ANSWER(newPassword, decryptedPassword(body, "newPwd"));
    // account() cannot return null here, because authorize refuses a session whose account is
    // gone. A missing flag counts as no password.
    if (accounts_.account(session.email)->value("pwdIsNull", true)) {
        return Envelope::error(400, "ERR_PASSWORD_NOT_SET",
                               QStringLiteral("This account has no password yet; set one first"));
    }
    if (!accounts_.checkPassword(session.email, oldPassword)) {
        return Envelope::error(400, "ERR_OLD_PASSWORD_WRONG",
                               QStringLiteral("The current password is wrong"));
    }
    if (!Validation::isPassword(newPassword)) {
        return passwordRuleError();
    }
    accounts_.setPassword(session.email, newPassword);
    // The other devices go first and are notified; the caller's own device follows without a
    // notice. Its session ends too, so the client must sign in again with the new password.
    accounts_.signOutOtherDevices(session.email, session.deviceId, "PWD_HAS_MODIFIED");
    accounts_.signOutDevice(session.email, session.deviceId, "PWD_HAS_MODIFIED", false, false);
    return Envelope::ok();
}

// Sets a first password without asking for an old one, so it works just while "pwdIsNull" is true.
// setPassword clears that flag, which makes a second call fail; sessions stay as they are.
HttpReply AccountApi::initPassword(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(password, decryptedPassword(body, "password"));
    if (!accounts_.account(session.email)->value("pwdIsNull", true)) {
        return Envelope::error(400, "ERR_PASSWORD_ALREADY_SET",
                               QStringLiteral("This account already has a password"));
    }
    if (!Validation::isPassword(password)) {
        return passwordRuleError();
    }
    accounts_.setPassword(session.email, password);
    return Envelope::ok();
}

HttpReply AccountApi::destroyData(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    // This ends the caller's own session as well, so the token that made this request is refused
    // from then on.
    accounts_.deleteAccount(session.email);
    return Envelope::ok();
}

// Needs no session: the e-mailed code takes the place of the old password.
HttpReply AccountApi::forgetPassword(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(email, RequestFields::text(body, "email"));
    TAKE_OR_ANSWER(code, RequestFields::text(body, "code"));
    TAKE_OR_ANSWER(password, decryptedPassword(body, "password"));
    if (!accounts_.account(email)) {
        return Envelope::error(404, "ERR_EMAIL_NOT_REGISTERED",
                               QStringLiteral("No account uses this e-mail address"));
    }
    if (!Validation::isPassword(password)) {
        return passwordRuleError();
    }
    // As in registerAccount, the code is redeemed after the other checks so that a refused
    // password does not cost it.
    if (!redeemCode(email, "resetPassword", code)) {
        return Envelope::error(400, "ERR_VERIFY_CODE",
                               QStringLiteral("The verification code is wrong or has expired"));
    }
    accounts_.setPassword(email, password);
    accounts_.signOutAll(email, "PWD_HAS_MODIFIED");
    return Envelope::ok();
}

// Authorizes by the token in the body rather than by the request header, and signs out either all
// the listed devices or none.
HttpReply AccountApi::removeDevices(const HttpRequestData& request) {
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(flag, RequestFields::text(body, "flag"));
    TAKE_OR_ANSWER(token, RequestFields::text(body, "token"));
    const auto ids = body.find("deviceIds");
    if (ids == body.end() || !ids->is_array() || ids->empty()) {
        return Envelope::badRequest(
            QStringLiteral("\"deviceIds\" must be a list of device numbers"));
    }
    QString email;
    if (flag == QLatin1String("xtoken")) {
        TAKE_OR_ANSWER(session, accounts_.authorizeToken(token));
        email = session.email;
    } else {
        return Envelope::badRequest(QStringLiteral("\"flag\" must be \"xtoken\""));
    }
    const Json devices = accounts_.deviceList(email);
    // Checks the whole list before anything changes. With [70001, 70009] and only 70001 owned, the
    // reply is 404 and 70001 stays signed in.
    for (const Json& id : *ids) {
        if (!id.is_number_integer()) {
            return Envelope::badRequest(QStringLiteral("\"deviceIds\" must hold integers"));
        }
        // The request carries numbers, while the device list holds "deviceID" as text, so the
        // number is turned into text to compare.
        const QString deviceId = QString::number(id.get<qint64>());
        const bool owned = std::any_of(devices.begin(), devices.end(), [&](const Json& device) {
            return textMember(device, "deviceID") == deviceId;
        });
        if (!owned) {
            return Envelope::error(
                404, "ERR_DEVICE_NOT_EXIST",
                QStringLiteral("Device %1 is not signed in to this account").arg(deviceId));
        }
    }
    // A number listed twice does no harm: the second call finds no live session, so it sends no
    // second notice.
    for (const Json& id : *ids) {
        accounts_.signOutDevice(email, QString::number(id.get<qint64>()), "BLACK_TOKEN", true,
                                true);
    }
    return Envelope::ok();
}

HttpReply AccountApi::deviceList(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    return Envelope::ok(accounts_.deviceList(session.email));
}
