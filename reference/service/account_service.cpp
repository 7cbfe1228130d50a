/*
 * Keeps accounts, base tokens, sessions and devices as entries of the store's one JSON document
 * and holds the rules between them. A sign-in goes from issueBaseToken through redeemBaseToken to
 * openSession, and later requests pass authorize, which turns a token into a SessionRef. Signing
 * out marks a session with a reason instead of erasing it, so that authorizeToken can tell the
 * client why. Accounts are keyed by lower-case address, while devices, favorites and tickets refer
 * to the account's uuid. Several methods dereference account() directly, so their callers must
 * first know that the account exists.
 */
#include "account_service.h"

#include "envelope.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUuid>

namespace {

qint64 nowSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

// Failures of a token are answered with 401; other refusals pick their own status.
HttpReply tokenError(const char* code, const QString& msg) {
    return Envelope::error(401, code, msg);
}

}  // namespace

namespace Validation {

bool isEmail(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s\"<>()\\[\\]\\\\,;:]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,}$"));
    return pattern.match(text).hasMatch();
}

// Accepts eight or more characters from the listed set, with no upper limit and no required mix.
// Spaces, quotes, backticks, braces, tildes and letters outside A-Z are not in the set.
bool isPassword(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9!#$%&()*+,\\-./:;<=>?@\\[\\\\\\]^_|]{8,}$"));
    return pattern.match(text).hasMatch();
}

}  // namespace Validation

// Looks the address up in lower case, so its spelling does not matter; null means no account. The
// pointer leads into the document: writing through it changes the store, and it must not be used
// after the account is erased.
Json* AccountService::account(const QString& email) {
    Json& accounts = store_.doc()["accounts"];
    const auto it = accounts.find(email.toLower().toStdString());
    return it == accounts.end() ? nullptr : &*it;
}

// Accounts are keyed by address, so finding one by uuid takes a walk over all of them. The result
// is the lower-case key, or an empty string without a match.
QString AccountService::emailOfUuid(const QString& uuid) const {
    for (const auto& [email, account] : store_.doc()["accounts"].items()) {
        if (textMember(account, "uuid") == uuid) {
            return QString::fromStdString(email);
        }
    }
    return {};
}

// An unknown address gives false just like a wrong password, so the caller cannot tell the two
// apart.
bool AccountService::checkPassword(const QString& email, const QString& password) {
    const Json* found = account(email);
    return found && ServiceStore::verifyPassword(found->value("passwordHash", Json()), password);
}

// Refuses an existing address, because the assignment below would replace the whole entry, uuid
// and password included.
bool AccountService::createAccount(const QString& email, const QString& password) {
    if (account(email)) {
        return false;
    }
    // Company and group come from the store's "newAccount" settings, with 1 and 10 standing in for
    // members that are missing there.
    const Json& defaults = store_.doc()["newAccount"];
    store_.doc()["accounts"][email.toLower().toStdString()] = {
        {"ID", store_.nextNumber("accountID", 2001)},
        {"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"passwordHash", ServiceStore::hashPassword(password).toStdString()},
        {"pwdIsNull", false},
        {"companyID", defaults.value("companyID", 1)},
        {"groupID", defaults.value("groupID", 10)},
        {"platform", "windows"},
        {"queryPlatform", "pc"},
        {"pickUpDomain", "pick.nuvro.test"},
    };
    return true;
}

// Does nothing for an unknown address. Sessions are left alone; callers that want them ended must
// call the sign-out methods themselves.
void AccountService::setPassword(const QString& email, const QString& password) {
    if (Json* found = account(email)) {
        (*found)["passwordHash"] = ServiceStore::hashPassword(password).toStdString();
        (*found)["pwdIsNull"] = false;
    }
}

// The token is the key of its entry, and the type stored beside it must be repeated when it is
// redeemed.
QString AccountService::issueBaseToken(const QString& email, const QString& type) {
    const QString token = ServiceStore::newToken();
    store_.doc()["baseTokens"][token.toStdString()] = {
        {"email", email.toLower().toStdString()},
        {"type", type.toStdString()},
        {"expiresAt", nowSeconds() + store_.setting("baseTokenTtlSeconds", 600)},
    };
    return token;
}

std::variant<QString, HttpReply> AccountService::redeemBaseToken(const QString& token,
                                                                 const QString& type) {
    Json& tokens = store_.doc()["baseTokens"];
    const auto it = tokens.find(token.toStdString());
    if (token.isEmpty() || it == tokens.end()) {
        return tokenError("ERR_INVALID_TOKEN", QStringLiteral("The sign-in token is not valid"));
    }
    // A copy, because erasing the entry ends the iterator. The erase comes before the checks
    // below, so an expired token or a wrong type uses the token up as well.
    const Json entry = *it;
    tokens.erase(it);  // a base token is good for one exchange
    if (entry.value("expiresAt", qint64(0)) < nowSeconds()) {
        return tokenError("ERR_TOKEN_EXPIRED",
                          QStringLiteral("The sign-in token has expired, please sign in again"));
    }
    if (textMember(entry, "type") != type) {
        return Envelope::error(400, "ERR_PARAM",
                               QStringLiteral("The sign-in type does not match the token"));
    }
    const QString email = textMember(entry, "email").value_or(QString());
    // The account may have been deleted since the token was issued. openSession relies on this
    // check.
    if (!account(email)) {
        return tokenError("ERR_ACCOUNT_NOT_EXIST", QStringLiteral("The account does not exist"));
    }
    return email;
}

// The same user with the same device code gets the old number back; any other pair gets a new one.
// Two users on one machine therefore count as two devices, and signing one out leaves the other.
QString AccountService::deviceIdFor(const QString& uuid, const QString& code) {
    for (const auto& [id, device] : store_.doc()["devices"].items()) {
        if (textMember(device, "userUuid") == uuid && textMember(device, "code") == code) {
            return QString::fromStdString(id);
        }
    }
    return QString::number(store_.nextNumber("deviceID", 70001));
}

// Expects an existing account and a non-null `expiresAt`. The device entry is refreshed or
// created, then a new session is added that points to it; earlier sessions of the device are not
// touched.
QString AccountService::openSession(const QString& email, const DeviceInfo& device,
                                    qint64* expiresAt) {
    const Json& owner = *account(email);
    const QString uuid = textMember(owner, "uuid").value_or(QString());
    const QString deviceId = deviceIdFor(uuid, device.code);
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    // The [] operator creates a null entry for a new number, so is_object() tells a known device
    // from a new one.
    Json& entry = store_.doc()["devices"][deviceId.toStdString()];
    const bool known = entry.is_object();
    // The right-hand side is built before the old entry is replaced, so a known device can still
    // hand on its licenseId; only a new device draws a number. "loginDate" is in milliseconds and
    // "updatedAt" in whole seconds: 5250 gives 5.
    entry = {
        {"code", toStd(device.code)},
        {"name", toStd(device.name)},
        {"os", toStd(device.os)},
        {"type", toStd(device.type)},
        {"userUuid", toStd(uuid)},
        {"isOnline", true},
        {"licenseId",
         known ? entry.value("licenseId", qint64(1)) : store_.nextNumber("licenseId", 301)},
        {"loginDate", nowMs},
        {"updatedAt", nowMs / 1000},
    };
    *expiresAt = nowSeconds() + store_.setting("sessionTtlSeconds", 30 * 24 * 3600);
    const QString token = ServiceStore::newToken();
    // A null "ended" marks a live session; signOutDevice puts the reason there.
    store_.doc()["sessions"][token.toStdString()] = {
        {"email", toStd(email.toLower())}, {"uuid", toStd(uuid)},
        {"deviceID", toStd(deviceId)},     {"deviceCode", toStd(device.code)},
        {"expiresAt", *expiresAt},         {"ended", nullptr},
    };
    return token;
}

std::variant<SessionRef, HttpReply> AccountService::authorize(const HttpRequestData& request) {
    return authorizeToken(QString::fromUtf8(request.header("x-token")));
}

// Turns a token into the session's data or into the reply that refuses it. Success also means that
// the account exists, which lets callers dereference account() with the session's address.
std::variant<SessionRef, HttpReply> AccountService::authorizeToken(const QString& token) {
    if (token.isEmpty()) {
        return tokenError("ERR_TOKEN_NOT_EXIST", QStringLiteral("Please sign in first"));
    }
    const Json& sessions = store_.doc()["sessions"];
    const auto it = sessions.find(token.toStdString());
    if (it == sessions.end()) {
        return tokenError("ERR_INVALID_TOKEN",
                          QStringLiteral("Your sign-in is not valid, please sign in again"));
    }
    // Checked before the expiry, so a session that was ended keeps reporting its reason even after
    // its time has run out. For a live session the member is null and this branch is skipped.
    if (const auto ended = textMember(*it, "ended")) {
        const QByteArray code = ended->toLatin1();
        if (code == "PWD_HAS_MODIFIED") {
            return tokenError("PWD_HAS_MODIFIED",
                              QStringLiteral("Your password was changed, please sign in again"));
        }
        if (code == "ERR_ACCOUNT_NOT_EXIST") {
            return tokenError("ERR_ACCOUNT_NOT_EXIST",
                              QStringLiteral("The account does not exist"));
        }
        // Any other stored reason is answered as a signed-out device.
        return tokenError("BLACK_TOKEN",
                          QStringLiteral("This device was signed out, please sign in again"));
    }
    if (it->value("expiresAt", qint64(0)) < nowSeconds()) {
        return tokenError("ERR_TOKEN_EXPIRED",
                          QStringLiteral("Your sign-in has expired, please sign in again"));
    }
    SessionRef session{token, textMember(*it, "email").value_or(QString()),
                       textMember(*it, "uuid").value_or(QString()),
                       textMember(*it, "deviceID").value_or(QString()),
                       textMember(*it, "deviceCode").value_or(QString())};
    if (!account(session.email)) {
        return tokenError("ERR_ACCOUNT_NOT_EXIST", QStringLiteral("The account does not exist"));
    }
    return session;
}

// Adds a second session entry with the same user and device and a new expiry. The old token is not
// ended here, so requests still using it are not cut off by the renewal. An unknown or ended token
// gives an empty string.
QString AccountService::rotateToken(const QString& token) {
    Json& sessions = store_.doc()["sessions"];
    const auto it = sessions.find(token.toStdString());
    if (token.isEmpty() || it == sessions.end() || !it->value("ended", Json()).is_null()) {
        return {};
    }
    Json renewed = *it;
    renewed["expiresAt"] = nowSeconds() + store_.setting("sessionTtlSeconds", 30 * 24 * 3600);
    const QString fresh = ServiceStore::newToken();
    sessions[fresh.toStdString()] = renewed;
    return fresh;
}

// Ends all live sessions of the device and then drops its entry. The entry is erased by number
// alone, so the caller must already know that the device belongs to the account.
void AccountService::signOutDevice(const QString& email, const QString& deviceId,
                                   const char* reason, bool notify, bool acknowledged) {
    const std::string owner = email.toLower().toStdString();
    QString deviceCode;
    QString uuid;
    for (auto& [token, session] : store_.doc()["sessions"].items()) {
        // Sessions that have already ended are skipped, so the first reason stands and a repeated
        // call sends no second notice.
        if (session.value("email", "") == owner && textMember(session, "deviceID") == deviceId &&
            session.value("ended", Json()).is_null()) {
            session["ended"] = reason;
            deviceCode = textMember(session, "deviceCode").value_or(QString());
            uuid = textMember(session, "uuid").value_or(QString());
        }
    }
    store_.doc()["devices"].erase(deviceId.toStdString());
    // The device code was filled in from a session ended just now, so an empty one means that
    // nothing was live and nobody needs telling.
    if (notify && offlineNotice_ && !deviceCode.isEmpty()) {
        offlineNotice_(deviceCode, uuid, acknowledged);
    }
}

void AccountService::signOutOtherDevices(const QString& email, const QString& keepDeviceId,
                                         const char* reason) {
    const QString uuid = textMember(*account(email), "uuid").value_or(QString());
    // The numbers are collected first because signOutDevice erases from "devices", which must not
    // happen while that object is being walked.
    QStringList others;
    for (const auto& [id, device] : store_.doc()["devices"].items()) {
        if (textMember(device, "userUuid") == uuid && QString::fromStdString(id) != keepDeviceId) {
            others.append(QString::fromStdString(id));
        }
    }
    for (const QString& id : others) {
        signOutDevice(email, id, reason, true, false);
    }
}

// No device has an empty number, so passing one as the device to keep spares none.
void AccountService::signOutAll(const QString& email, const char* reason) {
    signOutOtherDevices(email, QString(), reason);
}

// The order matters: the uuid is read and the devices are signed out while the account is still
// there, since both look it up. The account itself is erased last.
void AccountService::deleteAccount(const QString& email) {
    const QString uuid = textMember(*account(email), "uuid").value_or(QString());
    signOutAll(email, "ERR_ACCOUNT_NOT_EXIST");
    Json& doc = store_.doc();
    doc["favorites"].erase(uuid.toStdString());
    // Matching tickets are gathered before erasing, for the same reason as the device numbers in
    // signOutOtherDevices.
    std::vector<std::string> tickets;
    for (const auto& [id, ticket] : doc["tickets"].items()) {
        if (textMember(ticket, "ownerUuid") == uuid) {
            tickets.push_back(id);
        }
    }
    for (const std::string& id : tickets) {
        doc["tickets"].erase(id);
    }
    doc["accounts"].erase(email.toLower().toStdString());
}

// Expects a session that authorize has just accepted, so the account and the session entry both
// exist.
Json AccountService::userRecord(const SessionRef& session) {
    const Json& owner = *account(session.email);
    // Companies and groups are keyed by number as text, so 10 looks up "10". A missing number
    // becomes "-1"; if no entry has that key, an empty object stands in and the names come out as
    // null.
    const std::string companyId = std::to_string(owner.value("companyID", qint64(-1)));
    const std::string groupId = std::to_string(owner.value("groupID", qint64(-1)));
    const Json& company = store_.doc()["companies"].value(companyId, Json::object());
    const Json& group = store_.doc()["groups"].value(groupId, Json::object());
    const Json& sessionEntry = store_.doc()["sessions"][session.token.toStdString()];
    return {
        {"ID", owner.value("ID", Json())},
        {"platform", owner.value("platform", Json())},
        {"queryPlatform", owner.value("queryPlatform", Json())},
        {"pickUpDomain", owner.value("pickUpDomain", Json())},
        {"routerName", group.value("routerName", Json())},
        {"uuid", owner.value("uuid", Json())},
        {"email", toStd(session.email)},
        {"groupID", owner.value("groupID", Json())},
        {"groupName", group.value("groupName", Json())},
        {"companyID", owner.value("companyID", Json())},
        {"companyName", company.value("companyName", Json())},
        {"pwdIsNull", owner.value("pwdIsNull", true)},
        {"isToB", company.value("isToB", false)},
        {"token", toStd(session.token)},
        {"expireUnix", sessionEntry.value("expiresAt", Json())},
        {"newToken", nullptr},
        {"baseToken", nullptr},
        {"loginType", nullptr},
    };
}

// Looks the owner up with find, so that asking about an unknown address adds no entry to the
// accounts.
Json AccountService::deviceList(const QString& email) const {
    const Json& accounts = store_.doc()["accounts"];
    const auto owner = accounts.find(email.toLower().toStdString());
    const QString uuid =
        owner == accounts.end() ? QString() : textMember(*owner, "uuid").value_or(QString());
    std::vector<std::pair<qint64, Json>> devices;
    for (const auto& [id, device] : store_.doc()["devices"].items()) {
        if (textMember(device, "userUuid") != uuid) {
            continue;
        }
        devices.emplace_back(device.value("loginDate", qint64(0)),
                             Json{{"isCurrent", false},
                                  {"code", device.value("code", "")},
                                  {"deviceID", id},
                                  {"isOnline", device.value("isOnline", false)},
                                  {"licenseId", device.value("licenseId", qint64(0))},
                                  {"name", device.value("name", "")},
                                  {"os", device.value("os", "")},
                                  {"type", device.value("type", "")},
                                  {"updatedAt", device.value("updatedAt", qint64(0))},
                                  {"userUuid", device.value("userUuid", "")},
                                  {"loginDate", device.value("loginDate", qint64(0))}});
    }
    // Oldest sign-in first. Only the dates are compared, and devices with equal dates keep the
    // order they have in the document.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Json list = Json::array();
    for (auto& [date, device] : devices) {
        list.push_back(std::move(device));
    }
    return list;
}
