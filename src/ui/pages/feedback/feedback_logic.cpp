#include "ui/pages/feedback/feedback_logic.h"

#include "account/user_utils.h"
#include "base/email_syntax.h"
#include "config/app_config.h"
#include "i18n/messages.h"
#include "network/api/report_api.h"
#include "support/log_upload.h"
#include "support/log_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/svg_widget.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

void FeedbackLogic::onReady() {
    const auto& user = UserUtils::userModule().value();
    if (user && user->email) {
        state.emailController.set(*user->email);
    }
}

QString FeedbackLogic::supportEmail() {
    return AppConfig::instance().environment.supportEmail;
}

void FeedbackLogic::copySupportEmail() {
    QGuiApplication::clipboard()->setText(supportEmail());
    ToastUtils::show(translate(QStringLiteral("emailCopied")));
}

QCoro::Task<void> FeedbackLogic::submit() {
    const QString content = state.contentController();
    const QString email = state.emailController().trimmed();
    if (content.trimmed().isEmpty()) {
        ToastUtils::show(translate(QStringLiteral("feedbackContentEmpty")));
        co_return;
    }
    if (email.isEmpty()) {
        ToastUtils::show(translate(QStringLiteral("emailEmpty")));
        co_return;
    }
    if (!EmailSyntax::isValid(email)) {
        ToastUtils::show(translate(QStringLiteral("emailInvalid")));
        co_return;
    }
    QPointer<FeedbackLogic> self(this);
    DialogUtils::showLoading();
    const QString name = LogUtils::archiveName();
    // Both start before either is awaited: the archive is built while the feedback travels.
    auto feedback = ReportApi::instance().feedback(email, content, name);
    auto upload = LogUpload::reportLogs(name);
    const NetResponse feedbackAnswer = co_await feedback;
    const NetResponse uploadAnswer = co_await upload;
    auto dismissal = DialogUtils::dismissDialog();
    co_await dismissal;
    if (!feedbackAnswer.isSuccess() || !uploadAnswer.isSuccess()) {
        const NetResponse& failed = feedbackAnswer.isSuccess() ? uploadAnswer : feedbackAnswer;
        ToastUtils::show(failed.msg.value_or(QString()));
        co_return;
    }
    DialogUtils::showInfoDialog(translate(QStringLiteral("submitSuccess")), QString(),
                                new SvgWidget(QStringLiteral(":/images/icon_success.png"), 60),
                                [self] {
                                    if (self && Navigator::current()) {
                                        Navigator::current()->back();
                                    }
                                });
}
