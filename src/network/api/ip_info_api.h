#pragma once

#include "model/server_config_records.h"
#include "network/api_result.h"

#include <qcoro/qcorotask.h>
#include <QString>

// The public-IP record of this machine, at a fixed address outside the API base path. The last
// record received is kept in the settings store and stands in when the service is unreachable.
class IpInfoAPi {
public:
    static IpInfoAPi& instance();

    const QString url;

    // The live record, else the stored one; with neither, the failure `networkDataIsNull` is
    // toasted here. The request pipeline's own refresh passes false, so that it never starts
    // another refresh.
    QCoro::Task<ToastedResult<IpInfoResponseEntity>> getIpInfoAsync(bool needGetIpInfo = true);

private:
    IpInfoAPi();
};
