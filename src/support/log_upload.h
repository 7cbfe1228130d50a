#pragma once

#include "model/base_response_entity.h"
#include "network/api_result.h"

#include <qcoro/qcorotask.h>
#include <QString>

// The diagnostic-log upload of the feedback form.
namespace LogUpload {

// Builds the log archive `name`, sends it with its MD5 and the device code, and removes it
// whatever the answer. An archive that cannot be built is a failure with its own message and is
// not sent.
QCoro::Task<ApiResult<BaseResponseEntity>> reportLogs(QString name);

}  // namespace LogUpload
