#pragma once

#include <qcoro/qcorotask.h>

// The application's unread flag of problem reports.
class UnreadTickets {
public:
    // For a signed-in user, asks the service whether a report has a reply the user has not read
    // and stores the answer in GlobalState::hasUnreadTicket; any failure clears the flag.
    static QCoro::Task<void> refresh();
};
