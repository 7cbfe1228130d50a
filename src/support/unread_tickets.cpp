/*
 * Queries the service for unread replies and publishes one yes or no in GlobalState, which keeps
 * its old value while the request is awaited.
 */
#include "support/unread_tickets.h"

#include "global/global_state.h"
#include "model/work_ticket_records.h"
#include "network/api/work_ticket_api.h"

QCoro::Task<void> UnreadTickets::refresh() {
    // Signed out, no request is made and the flag stays as it was.
    if (!GlobalState::instance().isSignIn()) {
        co_return;
    }
    auto query = WorkTicketApi::instance().queryUnread();
    const NetResponse response = co_await query;
    bool unread = false;
    if (response.isSuccess()) {
        const auto data =
            WorkTicketUnreadResponseEntity::fromJson(response.data.value_or(Json())).data;
        unread = data && data->flag.value_or(false);
    }
    GlobalState::instance().hasUnreadTicket.set(unread);
}
