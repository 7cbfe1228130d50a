/*
 * Shows the tickets as clickable rows in a scroll area above the button for a new report. All rows
 * are rebuilt by showTickets() when the list or the language changes, and clicks start the
 * controller's coroutines without waiting for them.
 */
#include "ui/pages/report_problem/report_record_list/report_record_list_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/divided_column.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/texts.h"
#include "ui/pages/report_problem/report_record_list/report_record_list_logic.h"
#include "ui/pages/report_problem/report_record_list/ticket_row.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

ReportRecordListPage::ReportRecordListPage(ReportRecordListLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    auto* list = new QWidget;
    column_ = new QVBoxLayout(list);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // Stays below the rows, which are inserted at index 0, and so holds a short list at the top.
    column_->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // Neither the viewport nor the list fills its background, so what lies behind shows below the
    // last row.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);

    add_ = new RoundedCornersButton(QString(), [this] {
        startDetached(logic_.addReport(), QStringLiteral("new problem report"));
    });
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 15);
    layout->setSpacing(15);
    layout->addWidget(scroll, 1);
    auto* button = new QHBoxLayout;
    button->setContentsMargins(15, 0, 15, 0);
    button->addWidget(add_);
    layout->addLayout(button);

    appBar_ = MyScaffold::fill(this, body);

    bindTexts(this, [this] {
        appBar_->setTitle(translate("feedbackRecordList"));
        add_->setText(translate("addReport"));
        add_->setAccessibleName(add_->text());
        showTickets();  // the help topics' titles and the ages follow the language
    });
    logic_.state.tickets.listen(this, [this](const auto&) { showTickets(); });
}

void ReportRecordListPage::showTickets() {
    if (rowsColumn_) {
        rowsColumn_->hide();
        // A rebuild may happen while one of the old rows is still handling an event, so deletion
        // waits for the event loop; hiding first keeps the old rows out of sight until then.
        rowsColumn_->deleteLater();
        rowsColumn_ = nullptr;
    }
    // These pointers belong to the outgoing rows and must not be handed out by rows() any longer.
    rows_.clear();
    rowsColumn_ = new DividedColumn;
    for (const WorkTicketListResponseData& ticket : logic_.state.tickets()) {
        auto* row = new TicketRow(ticket);
        // The ticket is captured by value, since the list it comes from may be replaced before the
        // click.
        connect(row, &QAbstractButton::clicked, this, [this, ticket] {
            startDetached(logic_.openTicket(ticket), QStringLiteral("problem report"));
        });
        rowsColumn_->addRow(row);
        rows_ << row;
    }
    column_->insertWidget(0, rowsColumn_);
}
