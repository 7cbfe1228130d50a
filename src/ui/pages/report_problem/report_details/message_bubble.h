#pragma once

#include "ui/pages/report_problem/report_details/report_details_state.h"

#include <QWidget>

// One message of the conversation in its row: the user's at the end of the line in a green
// bubble, the support desk's at the start in a white one after the avatar (shown at the head of
// a group). The question whether the problem is solved carries the button that closes the ticket.
class MessageBubble : public QWidget {
    Q_OBJECT
public:
    MessageBubble(const ReportMessage& message, bool showAvatar, QWidget* parent = nullptr);

    const ReportMessage& message() const { return message_; }

signals:
    void solvedTapped();

private:
    QWidget* content();

    ReportMessage message_;
};
