/*
 * Presents built-in help topics as if they were closed tickets, and maps ticket status codes to
 * words and colours. tickets() and pictureUrls() read the same static table; the helpTopic that
 * the first writes is the key by which the second finds the pictures.
 */
#include "ui/pages/report_problem/help_topics.h"

#include "config/app_config.h"
#include "i18n/messages.h"

#include <QColor>

namespace {

struct Topic {
    MessageKey key;
    QStringList pictures;
};

const std::vector<Topic>& topics() {
    static const std::vector<Topic> list = {
        {"howToConnect", {"/faq/accelerate1.png", "/faq/accelerate2.png"}},
        {"howToSelectLocation",
         {"/faq/chooseline1.png", "/faq/chooseline2.png", "/faq/chooseline3.png"}},
    };
    return list;
}

}  // namespace

std::vector<WorkTicketListResponseData> HelpTopics::tickets() {
    std::vector<WorkTicketListResponseData> list;
    for (const Topic& topic : topics()) {
        WorkTicketListResponseData ticket;
        // Stores the untranslated key name, so the lookup in pictureUrls works in any language;
        // only feedbackContent is translated.
        ticket.helpTopic =
            QString::fromLatin1(topic.key.name().data(), qsizetype(topic.key.name().size()));
        ticket.feedbackContent = translate(topic.key);
        ticket.orderStatus = TicketStatus::closed;
        ticket.createTimestamp = kCreateTimestamp;
        list.push_back(ticket);
    }
    return list;
}

QStringList HelpTopics::pictureUrls(const QString& topic) {
    QStringList urls;
    for (const Topic& entry : topics()) {
        if (topic == QLatin1String(entry.key.name().data(), qsizetype(entry.key.name().size()))) {
            for (const QString& path : entry.pictures) {
                // The paths begin with a slash, so the host is joined without one: "howToConnect"
                // gives two addresses, the first being the host followed by /faq/accelerate1.png.
                // An unknown topic gives an empty list.
                urls << AppConfig::instance().environment.downloadHost + path;
            }
        }
    }
    return urls;
}

// Codes 3 and 4 share one wording, and an unknown code gives an empty string.
QString TicketStatus::text(const QString& code) {
    if (code == QLatin1String("1")) {
        return translate("open");
    }
    if (code == closed) {
        return translate("closed");
    }
    if (code == QLatin1String("3") || code == QLatin1String("4")) {
        return translate("progress");
    }
    return QString();
}

// Groups the codes as text() does, so a new code must be added to both; an unknown one is white.
QColor TicketStatus::color(const QString& code) {
    if (code == QLatin1String("1")) {
        return QColor(0x78, 0xC1, 0xF3);
    }
    if (code == closed) {
        return QColor(0x6D, 0xB7, 0x84);
    }
    if (code == QLatin1String("3") || code == QLatin1String("4")) {
        return QColor(0xEB, 0x6B, 0x40);
    }
    return Qt::white;
}
