#pragma once

#include "account_service.h"
#include "download_host.h"
#include "router.h"

// What a connection needs: the public-IP record, the region check, the locations (answered
// encrypted with the user's key), favourites, the configuration and rules of a country, and the
// newest client version.
class ConnectionApi {
public:
    ConnectionApi(ServiceStore& store, AccountService& accounts, DownloadHost& downloads)
        : store_(store), accounts_(accounts), downloads_(downloads) {}
    void addRoutes(Router& router);

private:
    // The key of a user's location answer: the first 16 hexadecimal digits of the MD5 of the
    // shared key text followed by the user's uuid.
    QByteArray locationKey(const QString& uuid) const;

    HttpReply ipInfo(const HttpRequestData& request);
    HttpReply regionCheck(const HttpRequestData& request);
    HttpReply locations(const HttpRequestData& request);
    HttpReply favorites(const HttpRequestData& request);
    HttpReply addFavorite(const HttpRequestData& request);
    HttpReply removeFavorite(const HttpRequestData& request);
    HttpReply config(const HttpRequestData& request);
    HttpReply rules(const HttpRequestData& request);
    HttpReply version(const HttpRequestData& request);

    // The entry of `table` for the country, else its "default".
    const Json* forCountry(const char* table, const QString& country) const;

    ServiceStore& store_;
    AccountService& accounts_;
    DownloadHost& downloads_;
};
