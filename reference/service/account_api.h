#pragma once

#include "account_service.h"
#include "router.h"

// The account endpoints: sign-up with an e-mailed code, password sign-in, the base-token
// exchange, sign-out, the user record, passwords, account deletion, the device list and the
// removal of devices.
class AccountApi {
public:
    AccountApi(ServiceStore& store, AccountService& accounts)
        : store_(store), accounts_(accounts) {}
    void addRoutes(Router& router);

    // The newest code e-mailed to `email` (to any address when empty), as the control API shows it.
    Json lastEmailedCode(const QString& email) const;

private:
    HttpReply sendCode(const HttpRequestData& request, const char* purpose);
    HttpReply registerAccount(const HttpRequestData& request);
    HttpReply signIn(const HttpRequestData& request);
    HttpReply getToken(const HttpRequestData& request);
    HttpReply logout(const HttpRequestData& request);
    HttpReply getInfo(const HttpRequestData& request);
    HttpReply modifyPassword(const HttpRequestData& request);
    HttpReply initPassword(const HttpRequestData& request);
    HttpReply destroyData(const HttpRequestData& request);
    HttpReply forgetPassword(const HttpRequestData& request);
    HttpReply removeDevices(const HttpRequestData& request);
    HttpReply deviceList(const HttpRequestData& request);

    // A password member of a request, decrypted with the shared key.
    std::variant<QString, HttpReply> decryptedPassword(const Json& body, const char* key) const;
    // True when `code` is the unused, unexpired code e-mailed to `email` for `purpose`; it is
    // used up then.
    bool redeemCode(const QString& email, const char* purpose, const QString& code);

    ServiceStore& store_;
    AccountService& accounts_;
};
