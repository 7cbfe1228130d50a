/*
 * Builds the row for one conversation message: the constructor picks side and avatar by author,
 * and content() builds the widget that fits the message's kind. The prompt's button only emits
 * solvedTapped; closing the ticket is up to whoever listens.
 */
#include "ui/pages/report_problem/report_details/message_bubble.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/report_problem/widgets/network_picture.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAvatar = 60;
// Widest a text bubble gets, in pixels; longer text wraps onto further lines.
constexpr int kMaxTextWidth = 220;

QWidget* textBubble(const QString& text, bool fromStaff) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMaximumWidth(kMaxTextWidth);
    Style::s14w400(fromStaff ? AppColors::text : QColor(Qt::white)).applyTo(label);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; "
                                        "padding: 8px 12px; }")
                             .arg(fromStaff ? QStringLiteral("white") : AppColors::accent.name()));
    return label;
}

}  // namespace

MessageBubble::MessageBubble(const ReportMessage& message, bool showAvatar, QWidget* parent)
    : QWidget(parent), message_(message) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (message.fromStaff) {
        SvgWidget* avatar = SvgWidget::logoClipOval(kAvatar);
        avatar->setAccessibleName(QString());
        // Its place stays when it is hidden, so a group's bubbles line up.
        QSizePolicy keep = avatar->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        avatar->setSizePolicy(keep);
        avatar->setVisible(showAvatar);
        row->addWidget(avatar, 0, Qt::AlignTop);
        row->addWidget(content(), 0, Qt::AlignTop);
        // The stretch takes the spare width: placed last it holds the content at the start of the
        // row, placed first, as below, it pushes it to the end.
        row->addStretch(1);
    } else {
        row->addStretch(1);
        row->addWidget(content(), 0, Qt::AlignTop);
    }
}

// Reads message_, which the constructor's initializer list has set before the body calls this. The
// widget returned has no parent until the row's layout adopts it, so each call must be followed by
// addWidget.
QWidget* MessageBubble::content() {
    switch (message_.kind) {
        case ReportMessage::Kind::text:
            return textBubble(message_.content, message_.fromStaff);
        case ReportMessage::Kind::picture:
            return new NetworkPicture(message_.content);
        case ReportMessage::Kind::finish: {
            auto* prompt = new QFrame;
            // The style rule below selects by this name, which keeps the white rounded background
            // off the label and button inside the frame.
            prompt->setObjectName(QStringLiteral("finishPrompt"));
            auto* column = new QVBoxLayout(prompt);
            column->setContentsMargins(12, 8, 12, 8);
            auto* question = new QLabel(translate("isProblemFinish"));
            Style::s14w700(Qt::black).applyTo(question);
            auto* solved = new RoundedCornersButton(translate("problemFinished"),
                                                    [this] { emit solvedTapped(); });
            solved->setAccessibleName(solved->text());
            solved->setHeight(30);
            solved->setTextSize(12);
            column->addWidget(question);
            column->addWidget(solved, 0, Qt::AlignLeading);
            prompt->setStyleSheet(
                QStringLiteral("#finishPrompt { background: white; border-radius: 10px; }"));
            return prompt;
        }
    }
    // Reached only by a value outside the enumerators; the caller still gets a widget to add.
    return new QWidget;
}
