#include "ui/pages/report_problem/report_submission.h"

#include "i18n/messages.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"

QCoro::Task<bool> finishSubmission(QCoro::Task<NetResponse> request, QString tag) {
    const NetResponse response = co_await request;
    auto dismissal =
        DialogUtils::dismissDialog(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
    co_await dismissal;
    if (!response.isSuccess()) {
        ToastUtils::show(response.msg.value_or(QString()));
        co_return false;
    }
    ToastUtils::show(translate(QStringLiteral("submitSuccess")));
    co_return true;
}
