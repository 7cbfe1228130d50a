#pragma once

#include "http_message.h"
#include "service_store.h"

#include <functional>
#include <variant>

// A signed-in device's session, found from its token.
struct SessionRef {
    QString token;
    QString email;
    QString uuid;
    QString deviceId;
    QString deviceCode;
};

// The device members that come with a token exchange.
struct DeviceInfo {
    QString code;
    QString name;
    QString os;
    QString type;
};

// Accounts, base tokens, session tokens bound to devices, and the device list. Sessions end by
// sign-out, remote removal, a password change or reset, expiry, or account deletion; a request
// with an ended session is told why with the matching token code.
class AccountService {
public:
    // Tells a device that it was signed out elsewhere; `acknowledged` asks for the
    // acknowledgement on the channel.
    using OfflineNotice =
        std::function<void(const QString& deviceCode, const QString& uuid, bool acknowledged)>;

    explicit AccountService(ServiceStore& store) : store_(store) {}
    void setOfflineNotice(OfflineNotice notice) { offlineNotice_ = std::move(notice); }

    Json* account(const QString& email);
    // The e-mail of the account with this uuid; empty when there is none.
    QString emailOfUuid(const QString& uuid) const;
    bool checkPassword(const QString& email, const QString& password);
    // Creates an account with the defaults for new accounts; false when it exists.
    bool createAccount(const QString& email, const QString& password);
    void setPassword(const QString& email, const QString& password);

    QString issueBaseToken(const QString& email, const QString& type);
    // The account of an unused, unexpired base token of this type, consuming it; otherwise the
    // error answer.
    std::variant<QString, HttpReply> redeemBaseToken(const QString& token, const QString& type);
    // A new session for the device, which joins (or stays in) the account's device list.
    QString openSession(const QString& email, const DeviceInfo& device, qint64* expiresAt);

    // The session of the request's "x-token", or the 401 answer with the token code.
    std::variant<SessionRef, HttpReply> authorize(const HttpRequestData& request);
    std::variant<SessionRef, HttpReply> authorizeToken(const QString& token);
    // A new token for the same session; the old one stays valid for requests already on their way.
    QString rotateToken(const QString& token);

    // Ends every session of the device and removes it from the list.
    void signOutDevice(const QString& email, const QString& deviceId, const char* reason,
                       bool notify, bool acknowledged);
    // Ends every session of the account except on `keepDeviceId`, telling the other devices.
    void signOutOtherDevices(const QString& email, const QString& keepDeviceId, const char* reason);
    // Ends every session of the account, telling every device.
    void signOutAll(const QString& email, const char* reason);
    void deleteAccount(const QString& email);

    // The user record of the service for a session (UserInfoResponseData).
    Json userRecord(const SessionRef& session);
    // The account's devices (DeviceListResponseData), earliest sign-in first.
    Json deviceList(const QString& email) const;

private:
    QString deviceIdFor(const QString& uuid, const QString& code);

    ServiceStore& store_;
    OfflineNotice offlineNotice_;
};

// The service's own checks of what clients send.
namespace Validation {
bool isEmail(const QString& text);
// At least 8 characters, each an ASCII letter or digit or one of !#$%&()*+,-./:;<=>?@[\]^_|
bool isPassword(const QString& text);
}  // namespace Validation
