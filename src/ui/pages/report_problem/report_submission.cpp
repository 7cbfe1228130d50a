/*
 * Waits for the request, then closes the indicator before looking at the answer, so success and
 * failure alike leave none behind.
 */
#include "ui/pages/report_problem/report_submission.h"

#include "i18n/messages.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"

QCoro::Task<bool> finishSubmission(QCoro::Task<ApiResult<BaseResponseEntity>> request,
                                   QString tag) {
    const ApiResult<BaseResponseEntity> answer = co_await request;
    // An empty tag, the default, is passed on as no tag at all.
    auto dismissal =
        DialogUtils::dismissDialog(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
    co_await dismissal;
    if (!answer) {
        ToastUtils::show(answer.failure().message);
        co_return false;
    }
    ToastUtils::show(translate("submitSuccess"));
    co_return true;
}
