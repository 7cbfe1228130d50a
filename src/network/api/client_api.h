#pragma once

#include "model/support_records.h"
#include "network/api/api_group.h"

// The client's own versions. Failures are left to the caller.
class ClientApi : public ApiGroup {
public:
    static ClientApi& instance();

    // The newest version for `deviceType` ("windows" on Windows).
    QCoro::Task<ApiResult<CheckVersionResponseEntity>> getAppVersion(QString deviceType);

private:
    ClientApi() : ApiGroup(QStringLiteral("/client")) {}
};
