#pragma once

#include "model/account_records.h"
#include "model/location_records.h"
#include "network/api/api_group.h"

// The signed-in user's account: user record, passwords, deletion, regional check, favourites.
class BaseClientUserApi : public ApiGroup {
public:
    static BaseClientUserApi& instance();

    // The user record; with `token` during sign-in, before the session exists.
    QCoro::Task<NetResponse> getUserInfo(std::optional<QString> token = std::nullopt);
    QCoro::Task<NetResponse> modifyPassword(ModifyPasswordRequestEntity request);
    QCoro::Task<NetResponse> initPassword(InitPasswordRequestEntity request);
    QCoro::Task<NetResponse> destroyData();
    // Whether the service may be used from the user's region; a refusal is shown as a toast.
    QCoro::Task<bool> checkRegionalAvailability();

    // The favourites; an answer without "data", or none at all, gives nothing.
    QCoro::Task<std::optional<std::vector<FavoriteLocationsResponseData>>>
    getFavoriteLocationList();
    QCoro::Task<NetResponse> addFavoriteLocation(QString znodeCode, QString area, QString city);
    // Removal is a DELETE with a JSON body to the same address as the addition.
    QCoro::Task<NetResponse> deleteFavorite(QString znodeCode);

    QString favoriteLocationsUrl() const { return url(QStringLiteral("/collections")); }
    QString favoriteLocationUrl() const { return url(QStringLiteral("/collection")); }

private:
    BaseClientUserApi() : ApiGroup(QStringLiteral("/clientUser")) {}
};
