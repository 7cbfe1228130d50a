#pragma once

#include "model/work_ticket_records.h"
#include "network/api/api_group.h"

#include <QStringList>

// Problem reports and their conversations. Every failure is left to the caller; the unread flag
// of the application state is the caller's to set (`UnreadTicketFlag`).
class WorkTicketApi : public ApiGroup {
public:
    static WorkTicketApi& instance();

    // Reports with attachments may take long to send.
    static constexpr int attachmentTimeoutMs = 600000;

    QCoro::Task<ApiResult<WorkTicketListResponseEntity>> queryList();
    QCoro::Task<ApiResult<WorkTicketUnreadResponseEntity>> queryUnread();
    QCoro::Task<ApiResult<WorkTicketDetailsResponseEntity>> queryDesc(qint64 orderId);
    // A new report with the log archive and up to four pictures.
    QCoro::Task<ApiResult<BaseResponseEntity>> create(QString content, QString email,
                                                      QString zipFile, QStringList pictures);
    QCoro::Task<ApiResult<BaseResponseEntity>> reply(QString content, qint64 orderId,
                                                     QStringList pictures);
    // Declares the report solved.
    QCoro::Task<ApiResult<BaseResponseEntity>> close(qint64 orderId);

private:
    WorkTicketApi() : ApiGroup(QStringLiteral("/workTicket")) {}
};
