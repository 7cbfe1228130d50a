#pragma once

#include "account_api.h"
#include "fault_rules.h"
#include "request_journal.h"
#include "router.h"
#include "sign_in_page.h"
#include "support_api.h"
#include "websocket_hub.h"

// The control API under "/__control/" through which tests and developers steer the service:
// the request journal, fault rules, the state (read, merge-patch, reset), the last e-mailed code,
// completing a web sign-in without a browser, WebSocket pushes and closes, and staff replies to
// problem reports. Every call must carry the run's control token in "x-control-token".
class ControlApi {
public:
    struct Parts {
        ServiceStore& store;
        RequestJournal& journal;
        FaultRules& rules;
        AccountApi& accounts;
        SupportApi& support;
        SignInPage& signIn;
        WebsocketHub& websocket;
    };
    ControlApi(Parts parts, QString controlToken) : p_(parts), token_(std::move(controlToken)) {}
    void addRoutes(Router& router);

private:
    // Adds a route that first checks the control token.
    void add(Router& router, const QByteArray& method, const QString& path,
             Router::Handler handler);
    bool allowed(const HttpRequestData& request) const;

    HttpReply addRules(const HttpRequestData& request);
    HttpReply patchState(const HttpRequestData& request);
    HttpReply push(const HttpRequestData& request);
    HttpReply staffReply(const HttpRequestData& request);

    Parts p_;
    QString token_;
};
