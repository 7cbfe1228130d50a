/*
 * Sends a text and pictures as a reply to the ticket named in the route's arguments, and goes back
 * once the submission reports success. The ticket is read in onInit, so submit sends nothing when
 * the arguments held none.
 */
#include "ui/pages/report_problem/reply_problem/reply_problem_logic.h"

#include "i18n/messages.h"
#include "network/api/work_ticket_api.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/report_problem/report_submission.h"
#include "ui/pages/report_problem/work_ticket_argument.h"
#include "ui/router/navigator.h"

#include <QPointer>

void ReplyProblemLogic::onInit() {
    ticket_ = WorkTicketArgument::from(arguments());
}

QCoro::Task<void> ReplyProblemLogic::submit(QString text, QStringList pictures) {
    if (text.trimmed().isEmpty()) {
        ToastUtils::show(translate("feedbackContentEmpty"));
        co_return;
    }
    if (!ticket_) {
        co_return;
    }
    // The controller may be destroyed during the wait, so only this guard is consulted afterwards.
    QPointer<ReplyProblemLogic> self(this);
    DialogUtils::showLoading();
    auto request = WorkTicketApi::instance().reply(text, ticket_->orderId, pictures);
    auto finishing = finishSubmission(std::move(request));
    const bool sent = co_await finishing;
    if (sent && self && Navigator::current()) {
        Navigator::current()->back();
    }
}
