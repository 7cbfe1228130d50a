/*
 * Copies the service's unread answer into GlobalState. The flag keeps its old value while the
 * request is awaited.
 */
#include "support/unread_ticket_flag.h"

#include "global/global_state.h"
#include "network/api/work_ticket_api.h"

QCoro::Task<void> UnreadTicketFlag::refresh() {
    auto request = WorkTicketApi::instance().queryUnread();
    const ApiResult<WorkTicketUnreadResponseEntity> answer = co_await request;
    const bool unread = answer && answer->data && answer->data->flag.value_or(false);
    GlobalState::instance().hasUnreadTicket.set(unread);
}
