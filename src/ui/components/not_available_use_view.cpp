/*
 * Shows a card with a message and a single button that closes the application. open() allows one
 * card at a time by remembering the current one.
 */
#include "ui/components/not_available_use_view.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/close_app.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 10;
constexpr int kEdgeInset = 40;
// A QPointer turns null by itself when the card is destroyed, so a later open() can show a new one
// without any clean-up here.
QPointer<NotAvailableUseView> openView;
}  // namespace

NotAvailableUseView::NotAvailableUseView(QWidget* parent)
    : DialogCard(kRadius, kEdgeInset, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(16);
    column->addWidget(SvgWidget::signInNoAvailableBg(), 0, Qt::AlignHCenter);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    Style::s14w400().applyTo(text_);
    column->addWidget(text_);
    // The button starts without text; the function given to bindTexts() fills it in together with
    // the message.
    confirm_ = new RoundedCornersButton(
        QString(), [] { closeApp(); }, this);
    column->addWidget(confirm_);
    setDefaultButton(confirm_);
    bindTexts(this, [this] {
        text_->setText(translate("duePolicy"));
        confirm_->setText(translate("confirm"));
        // Reads the label, so it has to come after the label's text is set.
        setAnnouncement(QString(), text_->text());
    });
}

void NotAvailableUseView::open() {
    // Several refused requests must not stack several copies of the same message.
    if (openView) {
        return;
    }
    auto* view = new NotAvailableUseView;
    // Remembered before it is shown, so a call to open() made during showDialog() already returns
    // early.
    openView = view;
    DialogUtils::showDialog(view, false, false);
}
