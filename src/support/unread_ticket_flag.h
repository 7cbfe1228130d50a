#pragma once

#include <qcoro/qcorotask.h>

// The application's unread-reply flag (`GlobalState::hasUnreadTicket`), refreshed by the screens
// that show it (the main window's tab switch, the settings screen) for a signed-in user.
namespace UnreadTicketFlag {

// Asks the service and sets the flag: the answer's "flag", false on any failure (not shown).
QCoro::Task<void> refresh();

}  // namespace UnreadTicketFlag
