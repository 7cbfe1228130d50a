/*
 * Fills the ticket list and opens tickets or the form for a new report, loading the list again on
 * return. The help topics are set in onInit, so they are there before the service answers the
 * request started in onReady.
 */
#include "ui/pages/report_problem/report_record_list/report_record_list_logic.h"

#include "base/detached_task.h"
#include "global/global_state.h"
#include "network/api/work_ticket_api.h"
#include "support/unread_ticket_flag.h"
#include "ui/components/loading_request.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/report_problem/help_topics.h"
#include "ui/pages/report_problem/work_ticket_argument.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <QPointer>

void ReportRecordListLogic::onInit() {
    state.tickets.set(HelpTopics::tickets());
}

void ReportRecordListLogic::onReady() {
    startDetached(load(), QStringLiteral("problem report list"));
}

QCoro::Task<void> ReportRecordListLogic::load() {
    QPointer<ReportRecordListLogic> self(this);
    auto request = WorkTicketApi::instance().queryList();
    auto loading = underLoading(std::move(request));
    const ApiResult<WorkTicketListResponseEntity> answer = co_await loading;
    if (!self) {
        co_return;
    }
    // A failed answer leaves the help topics, and the pipeline's message says why.
    std::vector<WorkTicketListResponseData> tickets = HelpTopics::tickets();
    if (!answer) {
        ToastUtils::show(answer.failure().message);
    } else if (answer->data) {
        // Appended, so the help topics stay at the head; a successful answer without data leaves
        // them alone in the list.
        tickets.insert(tickets.end(), answer->data->begin(), answer->data->end());
    }
    // Set once, complete, so listeners do not see a half-built list.
    state.tickets.set(std::move(tickets));
}

// Hands on the task of openAndReload, which owns its arguments; nothing refers back to this
// ticket.
QCoro::Task<void> ReportRecordListLogic::openTicket(WorkTicketListResponseData ticket) {
    return openAndReload(QString::fromLatin1(AppPages::reportDetails),
                         WorkTicketArgument::of(ticket));
}

QCoro::Task<void> ReportRecordListLogic::addReport() {
    return openAndReload(QString::fromLatin1(AppPages::reportProblem), {});
}

QCoro::Task<void> ReportRecordListLogic::openAndReload(QString route, QVariantMap arguments) {
    Navigator* navigator = Navigator::current();
    if (!navigator) {
        co_return;
    }
    QPointer<ReportRecordListLogic> self(this);
    // The wait lasts until the opened screen is left, which is why the refresh and reload come
    // after it.
    auto opened = navigator->toNamed(route, arguments);
    co_await opened;
    if (!self) {
        co_return;
    }
    // A conversation just read may have been the last unread one.
    if (GlobalState::instance().isSignIn()) {
        auto unread = UnreadTicketFlag::refresh();
        co_await unread;
    }
    // Checked again because the controller may also have gone during the unread refresh.
    if (self) {
        auto reloading = load();
        co_await reloading;
    }
}
