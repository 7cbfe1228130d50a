#pragma once

#include "account_service.h"
#include "router.h"

#include <QNetworkAccessManager>

// The web sign-in page at "/signin". The client opens it with "code", its encrypted description
// (callback address, time, attempt id, language). The page refuses a code that does not decrypt,
// is stale or names a callback other than the loopback address or the client's URL scheme;
// otherwise it shows a form for e-mail and password, and a good sign-in sends the browser to
// the callback with "token" (a base token) and "type".
class SignInPage {
public:
    SignInPage(ServiceStore& store, AccountService& accounts);
    void addRoutes(Router& router);

    // Completes the newest sign-in attempt as if a person had signed in with `email`, and calls
    // the callback address itself. `omit` names query parameters to leave out ("token", "type").
    void completeLatest(const Json& options, Router::Respond respond);

private:
    HttpReply show(const HttpRequestData& request);
    HttpReply submit(const HttpRequestData& request);
    // The callback address with the base token and type.
    QString callbackUrl(const Json& attempt, const QString& token, const QString& type,
                        const QStringList& omit) const;
    bool acceptableScheme(const QString& scheme) const;

    ServiceStore& store_;
    AccountService& accounts_;
    QNetworkAccessManager network_;
};
