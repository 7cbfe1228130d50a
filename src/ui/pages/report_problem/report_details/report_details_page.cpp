#include "ui/pages/report_problem/report_details/report_details_page.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/divider.h"
#include "ui/components/icon_button.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"
#include "ui/pages/report_problem/report_details/message_bubble.h"
#include "ui/pages/report_problem/report_details/report_details_logic.h"
#include "ui/pages/report_problem/widgets/nine_image_view.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr qint64 kDateLineGapMs = 900000;
constexpr qint64 kGroupGapMs = 60000;

QLabel* dateLine(qint64 createdMs) {
    auto* line = new QLabel(
        QDateTime::fromMSecsSinceEpoch(createdMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    line->setAlignment(Qt::AlignCenter);
    Style::s12w400(AppColors::hint).applyTo(line);
    return line;
}

}  // namespace

ReportDetailsPage::ReportDetailsPage(ReportDetailsLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    conversation_ = new QWidget;
    column_ = new QVBoxLayout(conversation_);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(conversation_);
    // A conversation grows at the bottom: follow it there.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { scroll_->verticalScrollBar()->setValue(maximum); });

    sendImages_ = new NineImageView(200);
    sendText_ = new QPlainTextEdit;
    sendText_->setFrameShape(QFrame::NoFrame);
    sendText_->setMaximumHeight(60);
    sendText_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(sendText_);
    send_ = new IconButton(QStringLiteral(":/svg/report_icon_send.svg"), 24, AppColors::accent,
                           QStringLiteral("Send"), [this] { send(); });
    sendBar_ = new QWidget;
    sendBar_->setAutoFillBackground(true);
    QPalette white = sendBar_->palette();
    white.setColor(QPalette::Window, Qt::white);
    sendBar_->setPalette(white);
    auto* bar = new QVBoxLayout(sendBar_);
    bar->setContentsMargins(12, 8, 12, 8);
    bar->setSpacing(6);
    bar->addWidget(sendImages_);
    bar->addWidget(divider());
    auto* row = new QHBoxLayout;
    row->addWidget(sendText_, 1);
    row->addWidget(send_, 0, Qt::AlignBottom);
    bar->addLayout(row);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll_, 1);
    layout->addWidget(sendBar_);

    appBar_ = new MyAppbar(QString());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new MyScaffold(body, appBar_));

    bindTexts(this, [this] {
        appBar_->setTitle(translate(QStringLiteral("feedback")));
        sendText_->setPlaceholderText(translate(QStringLiteral("pleaseInput")));
        sendText_->setAccessibleName(translate(QStringLiteral("pleaseInput")));
    });
    logic_.state.messages.listen(this, [this](const auto&) { showMessages(); });
    logic_.state.closed.listen(this, [this](bool closed) { sendBar_->setVisible(!closed); });
    sendBar_->setVisible(!logic_.state.closed());
    showMessages();
}

void ReportDetailsPage::showMessages() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<ReportMessage>& messages = logic_.state.messages();
    for (size_t i = 0; i < messages.size(); ++i) {
        const ReportMessage& message = messages[i];
        const ReportMessage* previous = i > 0 ? &messages[i - 1] : nullptr;
        if (!previous || message.createdMs - previous->createdMs > kDateLineGapMs) {
            column_->addWidget(dateLine(message.createdMs));
        }
        // The avatar heads each group of the desk's messages.
        const bool startsGroup = !previous || previous->fromStaff != message.fromStaff ||
                                 message.createdMs - previous->createdMs >= kGroupGapMs;
        auto* bubble = new MessageBubble(message, startsGroup);
        connect(bubble, &MessageBubble::solvedTapped, this, [this] { logic_.confirmClose(); });
        column_->addWidget(bubble);
    }
    column_->addStretch(1);
}

void ReportDetailsPage::send() {
    const QString text = sendText_->toPlainText();
    const QStringList pictures = sendImages_->images();
    if (text.trimmed().isEmpty() && pictures.isEmpty()) {
        return;
    }
    QCoro::connect(logic_.reply(text, pictures), this, [this](bool sent) {
        // What was sent is now in the conversation; after a failure the bar keeps it.
        if (sent) {
            sendText_->clear();
            sendImages_->clear();
        }
    });
}
