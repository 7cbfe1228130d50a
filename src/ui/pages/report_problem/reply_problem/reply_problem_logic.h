#pragma once

#include "model/work_ticket_records.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QStringList>
#include <optional>

// The reply screen's controller: adds a text and pictures to the ticket it was opened with.
class ReplyProblemLogic : public PageLogic {
    Q_OBJECT
public:
    void onInit() override;

    // An empty text sends nothing. On success the screen closes; on failure (a ticket the
    // support desk closed meanwhile, say) the form keeps what the user typed and picked.
    QCoro::Task<void> submit(QString text, QStringList pictures);

private:
    std::optional<WorkTicketListResponseData> ticket_;
};
