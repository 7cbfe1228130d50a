#pragma once

#include "model/base_response_entity.h"
#include "network/api_result.h"

#include <qcoro/qcorotask.h>
#include <QString>

// How the report and reply forms end a submission sent under the loading indicator: the indicator
// closes (with `tag` in the log), then on success the thank-you toast, on failure a toast with the
// answer's message. Gives whether it succeeded.
QCoro::Task<bool> finishSubmission(QCoro::Task<ApiResult<BaseResponseEntity>> request,
                                   QString tag = QString());
