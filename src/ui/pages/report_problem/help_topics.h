#pragma once

#include "model/work_ticket_records.h"

#include <QColor>
#include <QStringList>
#include <vector>

// The two help topics that head the ticket list, answered by the client itself with pictures
// from the service's download host.
namespace HelpTopics {

inline constexpr qint64 kCreateTimestamp = 1693972800000;
// The time of every message of a topic's conversation.
inline constexpr qint64 kMessageTime = 3387945600000;

// "howToConnect" and "howToSelectLocation", titled in the display language, shown as closed.
std::vector<WorkTicketListResponseData> tickets();
// The canned answer's picture addresses, in order; empty for any other topic.
QStringList pictureUrls(const QString& topic);

}  // namespace HelpTopics

// The status of a ticket as its badge shows it.
namespace TicketStatus {

inline const QString closed = QStringLiteral("2");

// The status text, empty for an unknown code.
QString text(const QString& code);
// The badge colour, white for an unknown code.
QColor color(const QString& code);

}  // namespace TicketStatus
