/*
 * Draws one ticket as a pressable row: labels show the text and its age, while the unread dot,
 * status badge and focus ring are painted directly. The layout margins and paintEvent use the same
 * size constants, so a change to one must suit the other. The visible text is cut to the available
 * width at each resize, but the accessible name keeps it whole.
 */
#include "ui/pages/report_problem/report_record_list/ticket_row.h"

#include "i18n/messages.h"
#include "support/time_utils.h"
#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/style.h"
#include "ui/pages/report_problem/help_topics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kDot = 10;
constexpr int kBadgeWidth = 60;
constexpr int kBadgeHeight = 20;
constexpr int kPadding = 15;
const QColor unreadRed(0xF0, 0x41, 0x41);

}  // namespace

// A read status of "0" means unread; any other value leaves out the dot and the spoken hint.
TicketRow::TicketRow(const WorkTicketListResponseData& ticket, QWidget* parent)
    : Pressable(parent), ticket_(ticket), unread_(ticket.userReadStatus == QLatin1String("0")) {
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    content_ = new QLabel;
    Style::s16w400(AppColors::text).applyTo(content_);
    // The row's width decides how much of the text shows, never the other way round.
    content_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Mouse events pass through the label to the row, so a click on the text presses the row.
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    age_ = new QLabel(TimeUtils::formatTimeAgo(ticket.createTimestamp));
    Style::s12w400(AppColors::hint).applyTo(age_);
    age_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(content_);
    texts->addWidget(age_);
    auto* layout = new QHBoxLayout(this);
    // The dot and the badge are painted; their places stay reserved whether shown or not.
    layout->setContentsMargins(kPadding + kDot + 10, 8, kPadding + kBadgeWidth + 10, 8);
    // The margins above come to 15 + 10 + 10 = 35 pixels on the left and 15 + 60 + 10 = 85 on the
    // right.
    layout->addLayout(texts, 1);
    elide();

    QStringList spoken = {ticket.feedbackContent, age_->text()};
    // An unknown status has no text and is left out, which avoids a trailing comma in the spoken
    // name.
    if (!statusText().isEmpty()) {
        spoken << statusText();
    }
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    setAccessibleDescription(unread_ ? translate("unreadReply") : QString());
}

QString TicketRow::statusText() const {
    return TicketStatus::text(ticket_.orderStatus);
}

QColor TicketRow::badgeColor() const {
    return TicketStatus::color(ticket_.orderStatus);
}

void TicketRow::elide() {
    // At least 40 pixels, so a label that has no real width yet still gets some text.
    const int width = qMax(40, content_->width());
    // Cut from the ticket's full text, not from the label's, so a row that grows wider shows more
    // again.
    content_->setText(
        content_->fontMetrics().elidedText(ticket_.feedbackContent, Qt::ElideRight, width));
}

void TicketRow::resizeEvent(QResizeEvent* event) {
    Pressable::resizeEvent(event);
    elide();
}

void TicketRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int centreY = height() / 2;
    if (unread_) {
        // In a row 400 pixels wide the dot starts at 15, or at 400 - 15 - 10 = 375 in a
        // right-to-left layout.
        const int x = rightToLeft ? width() - kPadding - kDot : kPadding;
        painter.setPen(Qt::NoPen);
        painter.setBrush(unreadRed);
        painter.drawEllipse(QRect(x, centreY - kDot / 2, kDot, kDot));
    }
    // Opposite the dot: at 400 - 15 - 60 = 325 in the same row, or at 15 from right to left.
    const int badgeX = rightToLeft ? kPadding : width() - kPadding - kBadgeWidth;
    const QRect badge(badgeX, centreY - kBadgeHeight / 2, kBadgeWidth, kBadgeHeight);
    painter.setPen(Qt::NoPen);
    // An unknown status gives white and no text, so the badge disappears against the white row.
    painter.setBrush(badgeColor());
    painter.drawRoundedRect(badge, 10, 10);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, statusText());
    // Painted last so that the background and badge do not cover the ring.
    paintFocusRing(painter, this, rect());
}
