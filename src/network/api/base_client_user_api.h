#pragma once

#include "model/account_records.h"
#include "model/location_records.h"
#include "model/user_records.h"
#include "network/api/api_group.h"

// The signed-in user's account: user record, passwords, deletion, regional check, favourites.
// Only the regional check shows its failure itself.
class BaseClientUserApi : public ApiGroup {
public:
    static BaseClientUserApi& instance();

    // The user record; with `token` during sign-in, before the session exists.
    QCoro::Task<ApiResult<UserInfoResponseEntity>> getUserInfo(
        std::optional<QString> token = std::nullopt);
    QCoro::Task<ApiResult<BaseResponseEntity>> modifyPassword(ModifyPasswordRequestEntity request);
    QCoro::Task<ApiResult<BaseResponseEntity>> initPassword(InitPasswordRequestEntity request);
    QCoro::Task<ApiResult<BaseResponseEntity>> destroyData();
    // Whether the service may be used from the user's region; a refusal is toasted here.
    QCoro::Task<ToastedResult<BaseResponseEntity>> checkRegionalAvailability();

    // The favourites; their "data" is read whatever the envelope says.
    QCoro::Task<ApiResult<FavoriteLocationsResponseEntity>> getFavoriteLocationList();
    QCoro::Task<ApiResult<BaseResponseEntity>> addFavoriteLocation(QString znodeCode, QString area,
                                                                   QString city);
    // Removal is a DELETE with a JSON body to the same address as the addition.
    QCoro::Task<ApiResult<BaseResponseEntity>> deleteFavorite(QString znodeCode);

    QString favoriteLocationsUrl() const { return url(QStringLiteral("/collections")); }
    QString favoriteLocationUrl() const { return url(QStringLiteral("/collection")); }

private:
    BaseClientUserApi() : ApiGroup(QStringLiteral("/clientUser")) {}
};
