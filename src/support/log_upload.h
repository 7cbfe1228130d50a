#pragma once

#include "network/net_response.h"

#include <qcoro/qcorotask.h>
#include <QString>

// The diagnostic-log upload of the feedback form.
class LogUpload {
public:
    // Builds the log archive `name`, sends it with its MD5 and the device id, and removes it
    // whatever the answer. An archive that cannot be built is reported like a failed request.
    static QCoro::Task<NetResponse> reportLogs(QString name);
};
