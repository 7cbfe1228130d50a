#pragma once

#include "model/work_ticket_records.h"

#include <QMetaType>
#include <QVariantMap>
#include <optional>

Q_DECLARE_METATYPE(WorkTicketListResponseData)

// The ticket handed to the conversation and reply screens, under the route argument "workTicket".
namespace WorkTicketArgument {

inline QVariantMap of(const WorkTicketListResponseData& ticket) {
    return {{QStringLiteral("workTicket"), QVariant::fromValue(ticket)}};
}

inline std::optional<WorkTicketListResponseData> from(const QVariantMap& arguments) {
    const QVariant value = arguments.value(QStringLiteral("workTicket"));
    if (!value.canConvert<WorkTicketListResponseData>()) {
        return std::nullopt;
    }
    return value.value<WorkTicketListResponseData>();
}

}  // namespace WorkTicketArgument
