/*
 * Sends the feedback form together with the diagnostic logs and reports one joint result. submit
 * checks the form, starts both requests under a shared archive name, waits for both, and closes
 * the loading dialog before it shows the outcome. The success dialog, whose action goes back,
 * opens only if both succeeded.
 */
#include "ui/pages/feedback/feedback_logic.h"

#include "account/account_rules.h"
#include "config/app_config.h"
#include "global/session.h"
#include "i18n/messages.h"
#include "network/api/report_api.h"
#include "support/log_upload.h"
#include "support/log_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/form_checks.h"
#include "ui/components/svg_widget.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

void FeedbackLogic::onReady() {
    // Without a signed-in user or an address the field is left as it is.
    const auto& user = Session::user().value();
    if (user && user->email) {
        state.emailController.set(*user->email);
    }
}

QString FeedbackLogic::supportEmail() {
    return AppConfig::instance().environment.supportEmail;
}

void FeedbackLogic::copySupportEmail() {
    QGuiApplication::clipboard()->setText(supportEmail());
    ToastUtils::show(translate("emailCopied"));
}

// The content is trimmed for the test only: a text of two spaces fails as empty, while submit
// sends a valid text with its spaces kept. The address is not trimmed here, so submit does that
// before the call.
AccountRules::Checks FeedbackLogic::checks(const QString& content, const QString& email) {
    AccountRules::Checks all = {{content.trimmed().isEmpty(), "feedbackContentEmpty"}};
    const AccountRules::Checks address = AccountRules::emailChecks(email);
    all.insert(all.end(), address.begin(), address.end());
    return all;
}

QCoro::Task<void> FeedbackLogic::submit() {
    const QString content = state.contentController();
    const QString email = state.emailController().trimmed();
    if (!passesChecks(checks(content, email))) {
        co_return;
    }
    QPointer<FeedbackLogic> self(this);
    DialogUtils::showLoading();
    // Made once and passed to both requests, so that the feedback names the very archive that is
    // uploaded.
    const QString name = LogUtils::archiveName();
    // Both start before either is awaited: the archive is built while the feedback travels.
    auto feedback = ReportApi::instance().feedback(email, content, name);
    auto upload = LogUpload::reportLogs(name);
    const ApiResult<BaseResponseEntity> feedbackAnswer = co_await feedback;
    // Awaited even if the feedback has already failed, so the loading dialog stays until both
    // requests have finished.
    const ApiResult<BaseResponseEntity> uploadAnswer = co_await upload;
    auto dismissal = DialogUtils::dismissDialog();
    co_await dismissal;
    if (!feedbackAnswer || !uploadAnswer) {
        // If both failed, only the feedback's message is shown.
        ToastUtils::show(!feedbackAnswer ? feedbackAnswer.failure().message
                                         : uploadAnswer.failure().message);
        co_return;
    }
    DialogUtils::showInfoDialog(translate("submitSuccess"), QString(),
                                new SvgWidget(QStringLiteral(":/images/icon_success.png"), 60),
                                [self] {
                                    // The dialog can outlive the form's controller. If that is
                                    // gone, going back would leave some other page, so nothing is
                                    // done.
                                    if (self && Navigator::current()) {
                                        Navigator::current()->back();
                                    }
                                });
}
