#include "ui/components/confirm_dialog.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 8;
constexpr int kEdgeInset = 25;
}  // namespace

ConfirmDialog::ConfirmDialog(AsyncAction onLeft, AsyncAction onRight, Options options,
                             QWidget* parent)
    : DialogCard(kRadius, kEdgeInset, parent) {
    auto* column = new QVBoxLayout(this);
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

    auto* separator = new QFrame(this);
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette line = separator->palette();
    line.setColor(QPalette::Window, AppColors::accent);
    separator->setPalette(line);
    column->addWidget(separator);

    Decoration leftFill = decorations::radiusDecoration(kRadius, Qt::transparent, 0, Qt::white);
    leftFill.roundedCorners = Decoration::bottomLeft;
    Decoration rightFill =
        decorations::radiusDecoration(kRadius, Qt::transparent, 0, AppColors::accent);
    rightFill.roundedCorners = Decoration::bottomRight;
    left_ = new DialogButton(leftFill, Style::s16w400(AppColors::darkGreen),
                             answer(std::move(onLeft)), this);
    right_ =
        new DialogButton(rightFill, Style::s16w400(Qt::white), answer(std::move(onRight)), this);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(left_, 1);
    buttons->addWidget(right_, 1);
    column->addLayout(buttons);

    bindTexts(this, [this, left = options.btnStrLeft, right = options.btnStrRight] {
        left_->setLabel(left.value_or(translate(QStringLiteral("cancel"))));
        right_->setLabel(right.value_or(translate(QStringLiteral("confirm"))));
    });
}

AsyncAction ConfirmDialog::answer(AsyncAction action) {
    return [this, action = std::move(action)]() -> QCoro::Task<void> {
        // Copied first: the close request below may take this dialog (and this lambda) away.
        AsyncAction run = action;
        if (DialogOverlay* overlay = DialogOverlay::of(this)) {
            overlay->closeRequest();
        }
        if (run) {
            co_await run();
        }
    };
}
