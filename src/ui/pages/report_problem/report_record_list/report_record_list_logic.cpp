#include "ui/pages/report_problem/report_record_list/report_record_list_logic.h"

#include "network/api/work_ticket_api.h"
#include "support/unread_tickets.h"
#include "ui/components/dialog_utils.h"
#include "ui/pages/report_problem/help_topics.h"
#include "ui/pages/report_problem/work_ticket_argument.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <QPointer>

void ReportRecordListLogic::onInit() {
    state.tickets.set(HelpTopics::tickets());
}

void ReportRecordListLogic::onReady() {
    QCoro::connect(load(), this, [] {});
}

QCoro::Task<void> ReportRecordListLogic::load() {
    QPointer<ReportRecordListLogic> self(this);
    DialogUtils::showLoading();
    auto request = WorkTicketApi::instance().queryList();
    const NetResponse response = co_await request;
    auto dismissal = DialogUtils::dismissDialog();
    co_await dismissal;
    if (!self) {
        co_return;
    }
    std::vector<WorkTicketListResponseData> tickets = HelpTopics::tickets();
    if (response.isSuccess()) {
        const auto received =
            WorkTicketListResponseEntity::fromJson(response.data.value_or(Json())).data;
        if (received) {
            tickets.insert(tickets.end(), received->begin(), received->end());
        }
    }
    state.tickets.set(std::move(tickets));
}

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
    auto opened = navigator->toNamed(route, arguments);
    co_await opened;
    if (!self) {
        co_return;
    }
    // A conversation just read may have been the last unread one.
    auto unread = UnreadTickets::refresh();
    co_await unread;
    if (self) {
        auto reloading = load();
        co_await reloading;
    }
}
