#pragma once

#include "network/net_response.h"

#include <qcoro/qcorotask.h>
#include <QString>

// How the report and reply forms end a submission sent under the loading indicator: the indicator
// closes, then on success the thank-you toast, on failure a toast with the answer's message.
// Gives whether it succeeded.
QCoro::Task<bool> finishSubmission(QCoro::Task<NetResponse> request, QString tag = QString());
