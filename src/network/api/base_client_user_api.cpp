/*
 * Handles the account of the signed-in user, with the session token in the "x-token" header of
 * every request. Most methods return the task from `recordOf` directly and leave the outcome to
 * the caller. The regional check awaits its answer instead, because it has to see a failure before
 * it can toast it. The favourites calls build their request record here from plain strings.
 */
#include "network/api/base_client_user_api.h"

BaseClientUserApi& BaseClientUserApi::instance() {
    static BaseClientUserApi api;
    return api;
}

QCoro::Task<ApiResult<UserInfoResponseEntity>> BaseClientUserApi::getUserInfo(
    std::optional<QString> token) {
    // A token passed in replaces the session's for this one request; with `std::nullopt` the
    // header carries the current session token.
    return recordOf<UserInfoResponseEntity>(
        NetClient::get(url(QStringLiteral("/getInfo")), {.options = withToken(token)}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseClientUserApi::modifyPassword(
    ModifyPasswordRequestEntity request) {
    return recordOf<BaseResponseEntity>(NetClient::post(
        url(QStringLiteral("/modifyPwd")), {.data = body(request), .options = withToken()}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseClientUserApi::initPassword(
    InitPasswordRequestEntity request) {
    return recordOf<BaseResponseEntity>(NetClient::post(
        url(QStringLiteral("/initPwd")), {.data = body(request), .options = withToken()}));
}

// Sends no body: the token in the header is all that tells the service whose data is meant.
QCoro::Task<ApiResult<BaseResponseEntity>> BaseClientUserApi::destroyData() {
    return recordOf<BaseResponseEntity>(
        NetClient::post(url(QStringLiteral("/destroyData")), {.options = withToken()}));
}

QCoro::Task<ToastedResult<BaseResponseEntity>> BaseClientUserApi::checkRegionalAvailability() {
    auto request = recordOf<BaseResponseEntity>(
        NetClient::get(url(QStringLiteral("/regionalRestrict/check")), {.options = withToken()}));
    ApiResult<BaseResponseEntity> result = co_await request;
    // Only an unsuccessful response is a failure at this point. A 2xx answer whose envelope
    // carries an error code comes back as a record without a toast, so the caller still has to
    // read the envelope.
    co_return toastFailure(std::move(result));
}

QCoro::Task<ApiResult<FavoriteLocationsResponseEntity>>
BaseClientUserApi::getFavoriteLocationList() {
    return recordOf<FavoriteLocationsResponseEntity>(
        NetClient::get(favoriteLocationsUrl(), {.options = withToken()}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseClientUserApi::addFavoriteLocation(QString znodeCode,
                                                                                  QString area,
                                                                                  QString city) {
    AddFavoriteRequestEntity request;
    request.znodeCode = znodeCode;
    request.area = area;
    request.city = city;
    return recordOf<BaseResponseEntity>(
        NetClient::post(favoriteLocationUrl(), {.data = body(request), .options = withToken()}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> BaseClientUserApi::deleteFavorite(QString znodeCode) {
    // Reuses the record of the addition, since both calls share one address. Only `znodeCode`
    // carries a value, while area and city are assigned empty strings.
    AddFavoriteRequestEntity request;
    request.znodeCode = znodeCode;
    request.area = QString();
    request.city = QString();
    return recordOf<BaseResponseEntity>(
        NetClient::deleteRequest(favoriteLocationUrl(), body(request), withToken()));
}
