/*
 * Asks for the newest client version; for "windows" the address ends in
 * "/client/version/query?type=windows".
 */
#include "network/api/client_api.h"

ClientApi& ClientApi::instance() {
    static ClientApi api;
    return api;
}

QCoro::Task<ApiResult<CheckVersionResponseEntity>> ClientApi::getAppVersion(QString deviceType) {
    return recordOf<CheckVersionResponseEntity>(NetClient::get(
        url(QStringLiteral("/version/query"), {{QStringLiteral("type"), deviceType}}),
        {.options = withToken()}));
}
