/*
 * Shows the conversation and the send bar, and keeps both in step with the controller's state.
 * Each change of the message list rebuilds all rows, with date lines and avatars worked out from
 * the time and author of neighbouring messages. A sent reply is not added here: the controller
 * reloads, and the new list arrives through the same listener.
 */
#include "ui/pages/report_problem/report_details/report_details_page.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/divided_column.h"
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
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// 15 minutes: a longer gap between two neighbours puts a date line between them.
constexpr qint64 kDateLineGapMs = 900000;
// One minute: from this gap on, a message starts a new group even when the author is the same.
constexpr qint64 kGroupGapMs = 60000;

// The milliseconds since the epoch are shown in the computer's local time zone.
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
    // Lets the conversation follow the viewport's width; with the horizontal bar switched off,
    // wider content could not be scrolled to.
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
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the field.
    sendText_->setTabChangesFocus(true);
    Style::s14w400(AppColors::text).applyTo(sendText_);
    send_ = new IconButton(
        QStringLiteral("Send"),
        {new SvgWidget(QStringLiteral(":/svg/report_icon_send.svg"), 24, 0, AppColors::accent)});
    send_->setFixedSize(44, 44);
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    sendBar_ = new QWidget;
    // Makes the bar paint its palette's Window colour, set to white just below.
    sendBar_->setAutoFillBackground(true);
    QPalette white = sendBar_->palette();
    white.setColor(QPalette::Window, Qt::white);
    sendBar_->setPalette(white);
    auto* bar = new QVBoxLayout(sendBar_);
    bar->setContentsMargins(12, 8, 12, 8);
    auto* parts = new DividedColumn;
    auto* pictures = new QWidget;
    auto* picturesBox = new QVBoxLayout(pictures);
    picturesBox->setContentsMargins(0, 0, 0, 6);
    picturesBox->addWidget(sendImages_);
    parts->addRow(pictures);
    auto* typing = new QWidget;
    auto* row = new QHBoxLayout(typing);
    row->setContentsMargins(0, 6, 0, 0);
    row->addWidget(sendText_, 1);
    row->addWidget(send_, 0, Qt::AlignBottom);
    parts->addRow(typing);
    bar->addWidget(parts);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor gives the conversation all the height the send bar leaves, including the
    // bar's own when it is hidden.
    layout->addWidget(scroll_, 1);
    layout->addWidget(sendBar_);

    appBar_ = MyScaffold::fill(this, body);

    // The callback uses appBar_ and sendText_, so both must be set before it is registered.
    bindTexts(this, [this] {
        appBar_->setTitle(translate("feedback"));
        sendText_->setPlaceholderText(translate("pleaseInput"));
        sendText_->setAccessibleName(translate("pleaseInput"));
    });
    logic_.state.messages.listen(this, [this](const auto&) { showMessages(); });
    logic_.state.closed.listen(this, [this](bool closed) { sendBar_->setVisible(!closed); });
    // Applies the present state directly, so the first display does not depend on a later change.
    sendBar_->setVisible(!logic_.state.closed());
    showMessages();
}

void ReportDetailsPage::showMessages() {
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // The closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<ReportMessage>& messages = logic_.state.messages();
    for (size_t i = 0; i < messages.size(); ++i) {
        const ReportMessage& message = messages[i];
        const ReportMessage* previous = i > 0 ? &messages[i - 1] : nullptr;
        // The first message has a line, later ones only when the gap exceeds the limit: at 0,
        // 900000 and 1800001 ms, lines head the first and third, since the gaps are exactly 900000
        // and then 900001.
        if (!previous || message.createdMs - previous->createdMs > kDateLineGapMs) {
            column_->addWidget(dateLine(message.createdMs));
        }
        // The avatar heads each group of the desk's messages.
        const bool startsGroup = !previous || previous->fromStaff != message.fromStaff ||
                                 message.createdMs - previous->createdMs >= kGroupGapMs;
        // Two desk messages 59999 ms apart share one avatar; at 60000 ms the second shows its own.
        // The flag is also worked out for the user's messages, where the bubble ignores it.
        auto* bubble = new MessageBubble(message, startsGroup);
        connect(bubble, &MessageBubble::solvedTapped, this, [this] { logic_.confirmClose(); });
        column_->addWidget(bubble);
    }
    // Keeps a short conversation at the top. The loop above removed the previous stretch, so each
    // rebuild needs a new one.
    column_->addStretch(1);
}

void ReportDetailsPage::send() {
    const QString text = sendText_->toPlainText();
    const QStringList pictures = sendImages_->images();
    // The same test as in the controller's reply(), made early so that an empty bar starts no
    // task.
    if (text.trimmed().isEmpty() && pictures.isEmpty()) {
        return;
    }
    startDetached(sendReply(text, pictures), QStringLiteral("problem report reply"));
}

// Text and pictures are taken by value because the coroutine needs them after send() has returned.
QCoro::Task<void> ReportDetailsPage::sendReply(QString text, QStringList pictures) {
    QPointer<ReportDetailsPage> self(this);
    auto replying = logic_.reply(text, pictures);
    const bool sent = co_await replying;
    // What was sent is now in the conversation; after a failure the bar keeps it.
    if (self && sent) {
        sendText_->clear();
        sendImages_->clear();
    }
}
