#pragma once

#include <QList>
#include <QWidget>

class DividedColumn;
class MyAppbar;
class QVBoxLayout;
class ReportRecordListLogic;
class RoundedCornersButton;
class TicketRow;

// The ticket list: the help topics and the user's tickets, and below them the button that starts
// a new report.
class ReportRecordListPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportRecordListPage(ReportRecordListLogic& logic, QWidget* parent = nullptr);

    const QList<TicketRow*>& rows() const { return rows_; }
    RoundedCornersButton* addButton() const { return add_; }

private:
    void showTickets();

    ReportRecordListLogic& logic_;
    MyAppbar* appBar_;
    QVBoxLayout* column_;
    DividedColumn* rowsColumn_ = nullptr;
    QList<TicketRow*> rows_;
    RoundedCornersButton* add_;
};
