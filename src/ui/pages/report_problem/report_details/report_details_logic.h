#pragma once

#include "model/work_ticket_records.h"
#include "ui/pages/report_problem/report_details/report_details_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// The conversation screen's controller. A help topic is answered by the client itself; any
// other ticket is loaded from the service. While an open ticket has an answer of the support
// desk, the question whether the problem is solved follows 10 seconds after loading.
class ReportDetailsLogic : public PageLogic {
    Q_OBJECT
public:
    static constexpr int kPromptDelayMs = 10000;

    ReportDetailsState state;

    ReportDetailsLogic();

    void onInit() override;
    void onReady() override;
    void onClose() override;

    const WorkTicketListResponseData& ticket() const { return ticket_; }
    bool isHelpTopic() const { return ticket_.helpTopic.has_value(); }
    bool isPromptPending() const { return promptTimer_.isActive(); }

    QCoro::Task<void> load();
    // Sends a reply (nothing when both are empty); gives whether it arrived, and reloads then.
    QCoro::Task<bool> reply(QString text, QStringList pictures);
    // Asks for confirmation, then declares the ticket solved and goes back to the list.
    void confirmClose();
    QCoro::Task<void> closeTicket();

private:
    static QCoro::Task<void> closeIfOpen(QPointer<ReportDetailsLogic> logic);
    std::vector<ReportMessage> ownEntry() const;
    void addPrompt();

    WorkTicketListResponseData ticket_;
    QTimer promptTimer_;
};
