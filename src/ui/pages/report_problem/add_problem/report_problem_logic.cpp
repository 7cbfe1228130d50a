/*
 * Sends a new report in sequence: check the text, show the loading dialog, pack the logs, create
 * the ticket, then go back. An empty archive name ends it early with a message, and no ticket is
 * requested.
 */
#include "ui/pages/report_problem/add_problem/report_problem_logic.h"

#include "global/session.h"
#include "i18n/messages.h"
#include "network/api/work_ticket_api.h"
#include "support/log_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/report_problem/report_submission.h"
#include "ui/router/navigator.h"

#include <QPointer>

QCoro::Task<void> ReportProblemLogic::submit(QString text, QStringList pictures) {
    // Trimming serves the check only; the text is sent as typed.
    if (text.trimmed().isEmpty()) {
        ToastUtils::show(translate("feedbackContentEmpty"));
        co_return;
    }
    QPointer<ReportProblemLogic> self(this);
    DialogUtils::showLoading();
    const auto& user = Session::user().value();
    // Copied before the first wait, so the reference into the session is not used after it.
    const QString email = user ? user->email.value_or(QString()) : QString();
    auto packing = LogUtils::instance().getLogsZip(LogUtils::archiveName());
    const QString archive = co_await packing;
    if (archive.isEmpty()) {
        auto dismissal = DialogUtils::dismissDialog();
        co_await dismissal;
        ToastUtils::show(translate("logArchiveFailed"));
        co_return;
    }
    auto request = WorkTicketApi::instance().create(text, email, archive, pictures);
    auto finishing = finishSubmission(std::move(request), QStringLiteral("tagCreateWorkTicket"));
    const bool sent = co_await finishing;
    // If this screen has already gone, going back would close a different one.
    if (sent && self && Navigator::current()) {
        Navigator::current()->back();
    }
}
