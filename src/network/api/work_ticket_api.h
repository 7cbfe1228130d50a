#pragma once

#include "network/api/api_group.h"

#include <QStringList>

// Problem reports and their conversations.
class WorkTicketApi : public ApiGroup {
public:
    static WorkTicketApi& instance();

    // Reports with attachments may take long to send.
    static constexpr int attachmentTimeoutMs = 600000;

    QCoro::Task<NetResponse> queryList();
    // Sets the application's unread flag from the answer (false on any failure).
    QCoro::Task<NetResponse> queryUnread();
    QCoro::Task<NetResponse> queryDesc(qint64 orderId);
    // A new report with the log archive and up to four pictures.
    QCoro::Task<NetResponse> create(QString content, QString email, QString zipFile,
                                    QStringList pictures);
    QCoro::Task<NetResponse> reply(QString content, qint64 orderId, QStringList pictures);
    // Declares the report solved.
    QCoro::Task<NetResponse> close(qint64 orderId);

private:
    WorkTicketApi() : ApiGroup(QStringLiteral("/workTicket")) {}
};
