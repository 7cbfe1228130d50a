#include "network/api/base_client_user_api.h"

#include "global/view_hooks.h"

BaseClientUserApi& BaseClientUserApi::instance() {
    static BaseClientUserApi api;
    return api;
}

QCoro::Task<NetResponse> BaseClientUserApi::getUserInfo(std::optional<QString> token) {
    return NetClient::get(url(QStringLiteral("/getInfo")), {.options = withToken(token)});
}

QCoro::Task<NetResponse> BaseClientUserApi::modifyPassword(ModifyPasswordRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/modifyPwd")),
                           {.data = body(request), .options = withToken()});
}

QCoro::Task<NetResponse> BaseClientUserApi::initPassword(InitPasswordRequestEntity request) {
    return NetClient::post(url(QStringLiteral("/initPwd")),
                           {.data = body(request), .options = withToken()});
}

QCoro::Task<NetResponse> BaseClientUserApi::destroyData() {
    return NetClient::post(url(QStringLiteral("/destroyData")), {.options = withToken()});
}

QCoro::Task<bool> BaseClientUserApi::checkRegionalAvailability() {
    auto request =
        NetClient::get(url(QStringLiteral("/regionalRestrict/check")), {.options = withToken()});
    const NetResponse response = co_await request;
    if (!response.isSuccess()) {
        ViewHooks::instance().toast(response.msg.value_or(QString()));
    }
    co_return response.isSuccess();
}

QCoro::Task<std::optional<std::vector<FavoriteLocationsResponseData>>>
BaseClientUserApi::getFavoriteLocationList() {
    auto request = NetClient::get(favoriteLocationsUrl(), {.options = withToken()});
    const NetResponse response = co_await request;
    // The success flag is not looked at: an error answer simply has no "data".
    co_return FavoriteLocationsResponseEntity::fromJson(response.data.value_or(Json())).data;
}

QCoro::Task<NetResponse> BaseClientUserApi::addFavoriteLocation(QString znodeCode, QString area,
                                                                QString city) {
    AddFavoriteRequestEntity request;
    request.znodeCode = znodeCode;
    request.area = area;
    request.city = city;
    return NetClient::post(favoriteLocationUrl(), {.data = body(request), .options = withToken()});
}

QCoro::Task<NetResponse> BaseClientUserApi::deleteFavorite(QString znodeCode) {
    AddFavoriteRequestEntity request;
    request.znodeCode = znodeCode;
    request.area = QString();
    request.city = QString();
    return NetClient::deleteRequest(favoriteLocationUrl(), body(request), withToken());
}
