#pragma once

#include "ui/components/dialog_utils.h"

#include <qcoro/qcorotask.h>

// Waits for `request` under the loading indicator: shown before it starts, closed once its answer
// is in, whatever the answer is.
template <typename T>
QCoro::Task<T> underLoading(QCoro::Task<T> request) {
    DialogUtils::showLoading();
    T answer = co_await request;
    co_await DialogUtils::dismissDialog();
    co_return answer;
}
