#pragma once

#include "ui/pages/report_problem/report_record_list/report_record_list_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The ticket list's controller. The list is loaded when the screen is ready and again on every
// return from a ticket or a new report, so statuses and unread marks are fresh.
class ReportRecordListLogic : public PageLogic {
    Q_OBJECT
public:
    ReportRecordListState state;

    void onInit() override;
    void onReady() override;

    // The help topics, then the service's tickets in the order received; a failed answer leaves
    // the help topics alone.
    QCoro::Task<void> load();
    QCoro::Task<void> openTicket(WorkTicketListResponseData ticket);
    QCoro::Task<void> addReport();

private:
    QCoro::Task<void> openAndReload(QString route, QVariantMap arguments);
};
