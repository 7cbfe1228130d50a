#pragma once

#include "account_service.h"
#include "download_host.h"
#include "multipart.h"
#include "router.h"

// Problem reports (work tickets with replies and pictures), the unread flag, feedback and the
// upload of diagnostic logs.
class SupportApi {
public:
    SupportApi(ServiceStore& store, AccountService& accounts, DownloadHost& downloads)
        : store_(store), accounts_(accounts), downloads_(downloads) {}
    void addRoutes(Router& router);

    // A reply of the support staff to a ticket, as the control API adds it; false when there is
    // no such ticket.
    bool staffReply(qint64 orderId, const QString& content, const Json& images);

private:
    HttpReply unread(const HttpRequestData& request);
    HttpReply list(const HttpRequestData& request);
    HttpReply details(const HttpRequestData& request);
    HttpReply create(const HttpRequestData& request);
    HttpReply reply(const HttpRequestData& request);
    HttpReply close(const HttpRequestData& request);
    HttpReply feedback(const HttpRequestData& request);
    HttpReply uploadLog(const HttpRequestData& request);

    // The user's ticket, or the 404 answer.
    std::variant<Json*, HttpReply> ownTicket(const SessionRef& session, const QString& orderId);
    // The pictures of a form ("zeltoImage" parts) stored on the download host, or the 400
    // answer for a part that is not a picture or one too many.
    std::variant<Json, HttpReply> storePictures(const QList<FormPart>& parts,
                                                const QString& folder);

    ServiceStore& store_;
    AccountService& accounts_;
    DownloadHost& downloads_;
};
