#pragma once

#include "base/observable.h"
#include "model/work_ticket_records.h"

#include <QObject>
#include <vector>

// The ticket list's state: the help topics followed by the user's tickets.
class ReportRecordListState : public QObject {
    Q_OBJECT
public:
    Observable<std::vector<WorkTicketListResponseData>> tickets;
};
