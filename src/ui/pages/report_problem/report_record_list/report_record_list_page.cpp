#include "ui/pages/report_problem/report_record_list/report_record_list_page.h"

#include "i18n/messages.h"
#include "ui/components/divider.h"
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
    column_->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);

    add_ = new RoundedCornersButton(QString(),
                                    [this] { QCoro::connect(logic_.addReport(), this, [] {}); });
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 15);
    layout->setSpacing(15);
    layout->addWidget(scroll, 1);
    auto* button = new QHBoxLayout;
    button->setContentsMargins(15, 0, 15, 0);
    button->addWidget(add_);
    layout->addLayout(button);

    appBar_ = new MyAppbar(QString());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new MyScaffold(body, appBar_));

    bindTexts(this, [this] {
        appBar_->setTitle(translate(QStringLiteral("feedbackRecordList")));
        add_->setText(translate(QStringLiteral("addReport")));
        add_->setAccessibleName(add_->text());
    });
    logic_.state.tickets.listen(this, [this](const auto&) { showTickets(); });
    showTickets();
}

void ReportRecordListPage::showTickets() {
    for (QWidget* old : rows_) {
        delete old;
    }
    for (QWidget* old : separators_) {
        delete old;
    }
    rows_.clear();
    separators_.clear();
    int at = 0;
    for (const WorkTicketListResponseData& ticket : logic_.state.tickets()) {
        if (!rows_.isEmpty()) {
            separators_ << divider();
            column_->insertWidget(at++, separators_.last());
        }
        auto* row = new TicketRow(ticket);
        connect(row, &QAbstractButton::clicked, this,
                [this, ticket] { QCoro::connect(logic_.openTicket(ticket), this, [] {}); });
        column_->insertWidget(at++, row);
        rows_ << row;
    }
}
