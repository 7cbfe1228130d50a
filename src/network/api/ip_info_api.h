#pragma once

#include "model/server_config_records.h"

#include <qcoro/qcorotask.h>
#include <QString>

// The public-IP record of this machine, at a fixed address outside the API base path. The last
// record received is kept in the settings store and stands in when the service is unreachable.
class IpInfoAPi {
public:
    static IpInfoAPi& instance();

    const QString url;

    // The live record, else the stored one, else nothing after a toast. The request pipeline
    // passes false so that its refresh never starts another one.
    QCoro::Task<std::optional<IpInfoResponseEntity>> getIpInfoAsync(bool needGetIpInfo = true);

private:
    IpInfoAPi();
};
