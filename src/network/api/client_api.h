#pragma once

#include "network/api/api_group.h"

// The client's own versions.
class ClientApi : public ApiGroup {
public:
    static ClientApi& instance();

    // The newest version for `deviceType` ("windows" on Windows).
    QCoro::Task<NetResponse> getAppVersion(QString deviceType);

private:
    ClientApi() : ApiGroup(QStringLiteral("/client")) {}
};
