/*
 * Lays out the picture, title and message above a full-width Ok button, which is also the default
 * button. Pressing Ok sends the close requests to the overlay that holds the dialog and then runs
 * the caller's action. Closing the dialog in another way does not pass through pressed(), so the
 * action does not run then.
 */
#include "ui/components/info_dialog.h"

#include "i18n/messages.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/svg_widget.h"
#include "ui/components/texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 10;
constexpr int kEdgeInset = 40;
constexpr int kIconWidth = 40;
}  // namespace

InfoDialog::InfoDialog(const QString& title, const QString& content, QWidget* iconImage,
                       std::function<void()> onPressed, QWidget* parent)
    : DialogCard(kRadius, kEdgeInset, parent), onPressed_(std::move(onPressed)) {
    // A message to acknowledge, read out as an alert.
    Accessibility::describeContainer(staticMetaObject, QAccessible::AlertMessage);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 24);
    body->setSpacing(12);
    if (iconImage) {
        iconImage->setParent(this);
        // An SvgWidget is given its width through its own call; other widgets are simply fixed to
        // the same width.
        if (auto* picture = qobject_cast<SvgWidget*>(iconImage)) {
            picture->setDisplayWidth(kIconWidth);
        } else {
            iconImage->setFixedWidth(kIconWidth);
        }
        body->addWidget(iconImage, 0, Qt::AlignHCenter);
    }
    title_ = new QLabel(title, this);
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignCenter);
    Style::s20w700().applyTo(title_);
    // A hidden label takes no room in the layout, so the spacing next to it goes as well.
    title_->setVisible(!title.isEmpty());
    body->addWidget(title_);

    content_ = new QLabel(content, this);
    content_->setWordWrap(true);
    content_->setAlignment(Qt::AlignCenter);
    content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Style::s14w700(AppColors::secondaryText).applyTo(content_);
    body->addWidget(content_);
    column->addLayout(body);

    Decoration fill = decorations::radiusDecoration(8, Qt::transparent, 0, AppColors::darkGreen);
    // The button fills the lower edge of the card, so only its bottom corners are rounded.
    fill.roundedCorners = Decoration::bottomStart | Decoration::bottomEnd;
    ok_ = new DialogButton(fill, Style::s16w700(Qt::white), immediate([this] { pressed(); }), this);
    column->addWidget(ok_);
    setAnnouncement(title, content);
    setDefaultButton(ok_);
    // The label is set through the binding and not in the constructor call above, so that it can
    // follow the display language.
    bindTexts(this, [this] { ok_->setLabel(translate("ok")); });
}

QString InfoDialog::title() const {
    return title_->text();
}

QString InfoDialog::content() const {
    return content_->text();
}

void InfoDialog::pressed() {
    // The close requests take this dialog away; keep what runs afterwards off `this`.
    std::function<void()> onPressed = onPressed_;
    // The overlay is looked up once, while the dialog still exists, and the pointer is reused for
    // all three requests.
    if (DialogOverlay* overlay = DialogOverlay::of(this)) {
        // Each request closes one thing, the loading indicator first. If one shows above this
        // dialog, the first request closes the indicator, the second this dialog and the third the
        // dialog beneath. With only this dialog open, the last two do nothing.
        overlay->closeRequest();
        overlay->closeRequest();
        overlay->closeRequest();
    }
    // Runs last, so a dialog that the action opens is not closed by the requests above. It also
    // runs when no overlay holds the dialog.
    if (onPressed) {
        onPressed();
    }
}
