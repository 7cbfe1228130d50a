/*
 * Lays out a question card: title, then a text or a supplied widget, then two buttons of equal
 * width under a painted line. Each button's action is wrapped by answer, which asks the overlay to
 * close before it runs the caller's action. The overlay is looked up at the tap, so the dialog can
 * be built before it is placed in one.
 */
#include "ui/components/confirm_dialog.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 8;
constexpr int kEdgeInset = 25;
constexpr int kSeparator = 1;
}  // namespace

ConfirmDialog::ConfirmDialog(AsyncAction onLeft, AsyncAction onRight, Options options,
                             QWidget* parent)
    : DialogCard(kRadius, kEdgeInset, parent) {
    auto* column = new QVBoxLayout(this);
    // No side or bottom margins, so that the buttons reach the card's edges; the body brings its
    // own inset of 20.
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 20);
    body->setSpacing(12);
    // An absent title still keeps its line.
    auto* title = new QLabel(options.title, this);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    Style::s18w700().applyTo(title);
    title->setMinimumHeight(title->fontMetrics().height());
    body->addWidget(title);
    if (options.contentWidget) {
        // Taking the widget as a child is what makes the dialog its owner; options.content then
        // gets no label.
        options.contentWidget->setParent(this);
        body->addWidget(options.contentWidget);
    } else {
        auto* content = new QLabel(options.content, this);
        content->setWordWrap(true);
        content->setAlignment(Qt::AlignCenter);
        content->setTextInteractionFlags(Qt::TextSelectableByMouse);
        Style::s14w400(AppColors::secondaryText).applyTo(content);
        body->addWidget(content);
    }
    column->addLayout(body);
    // The line above the buttons is painted, not a widget: it is only decoration.
    column->addSpacing(kSeparator);

    // The outer lower corners are rounded: the cancel button's at the start of the line.
    Decoration leftFill = decorations::radiusDecoration(kRadius, Qt::transparent, 0, Qt::white);
    // Only the corner shared with the card is rounded, with the same radius, so the fill does not
    // stick out of the card's curve. Start and end follow the layout direction, as the button
    // order does.
    leftFill.roundedCorners = Decoration::bottomStart;
    Decoration rightFill =
        decorations::radiusDecoration(kRadius, Qt::transparent, 0, AppColors::accent);
    rightFill.roundedCorners = Decoration::bottomEnd;
    left_ = new DialogButton(leftFill, Style::s16w400(AppColors::darkGreen),
                             answer(std::move(onLeft)), this);
    right_ =
        new DialogButton(rightFill, Style::s16w400(Qt::white), answer(std::move(onRight)), this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(left_, 1);
    buttons->addWidget(right_, 1);
    column->addLayout(buttons);
    // The announcement uses options.content even when a content widget is displayed, so that text
    // can still describe the dialog to screen readers.
    setAnnouncement(options.title, options.content);
    // The default button takes the focus on opening and answers Enter, so a destructive question
    // needs a deliberate move to the right button.
    setDefaultButton(options.kind == Kind::destructive ? left_ : right_);
    setCancelButton(left_);

    bindTexts(this, [this, left = options.btnStrLeft, right = options.btnStrRight] {
        // Only an absent value falls back to the translated word; a given empty string is used as
        // it stands.
        left_->setLabel(left.value_or(translate("cancel")));
        right_->setLabel(right.value_or(translate("confirm")));
    });
}

void ConfirmDialog::paintEvent(QPaintEvent* event) {
    DialogCard::paintEvent(event);
    QPainter painter(this);
    // Drawn after the card's background, which would cover it, in the strip that the constructor's
    // spacing reserved directly above the buttons.
    painter.fillRect(QRect(0, left_->y() - kSeparator, width(), kSeparator), AppColors::accent);
}

AsyncAction ConfirmDialog::answer(AsyncAction action) {
    return [this, action = std::move(action)]() -> QCoro::Task<void> {
        // Copied first: the close request below may take this dialog (and this lambda) away.
        AsyncAction run = action;
        if (DialogOverlay* overlay = DialogOverlay::of(this)) {
            // Closing comes first because closeRequest takes the topmost layer: a dialog or
            // loading box opened by the action would otherwise be the one to go.
            overlay->closeRequest();
        }
        if (run) {
            co_await run();
        }
    };
}
