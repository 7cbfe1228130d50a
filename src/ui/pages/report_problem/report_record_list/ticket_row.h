#pragma once

#include "model/work_ticket_records.h"

#include "ui/components/pressable.h"

class QLabel;

// One row of the ticket list: the unread dot, the first text on one line with its age below,
// and the status badge. Screen readers hear the text, the age, the status and whether it is
// unread.
class TicketRow : public Pressable {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;

    explicit TicketRow(const WorkTicketListResponseData& ticket, QWidget* parent = nullptr);

    bool isUnread() const { return unread_; }
    QString statusText() const;
    QColor badgeColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    WorkTicketListResponseData ticket_;
    bool unread_;
    QLabel* content_;
    QLabel* age_;
};
