#include "network/api/client_api.h"

ClientApi& ClientApi::instance() {
    static ClientApi api;
    return api;
}

QCoro::Task<NetResponse> ClientApi::getAppVersion(QString deviceType) {
    return NetClient::get(url(QStringLiteral("/version/query?type=") + deviceType),
                          {.options = withToken()});
}
