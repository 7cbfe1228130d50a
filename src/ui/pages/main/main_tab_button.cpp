/*
 * Draws one tab as an icon over a label and reports its selected state to assistive tools. The
 * icon is a child widget that the button tints and positions, while the label and the focus ring
 * are painted directly. setSelected is the one place that changes the state, so colour, repaint
 * and notification stay together.
 */
#include "ui/pages/main/main_tab_button.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int kIconSize = 22;
constexpr int kGap = 5;
constexpr int kTop = 7;
constexpr qreal kRingRadius = 8;
}  // namespace

MainTabButton::MainTabButton(const QString& iconAsset, QWidget* parent)
    : QAbstractButton(parent), icon_(new SvgWidget(iconAsset, kIconSize, 0, {}, this)) {
    Accessibility::describeControl(staticMetaObject, QAccessible::PageTab,
                                   [](const QWidget* widget, QAccessible::State& state) {
                                       state.selectable = true;
                                       state.selected =
                                           static_cast<const MainTabButton*>(widget)->isSelected();
                                   });
    // Lets clicks on the picture reach the button beneath it.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    setFont(Style::s12w700().font());
    activateOnEnter(this);
    // selected_ is already false, so this only gives the icon its first tint and sends no
    // notification.
    setSelected(false);
}

void MainTabButton::setSelected(bool selected) {
    const bool changed = selected_ != selected;
    selected_ = selected;
    icon_->setTint(color());
    update();
    if (changed) {
        QAccessible::State state;
        // The flag names the state that changed, not its new value, so it is true on deselection
        // too; the current value comes from the callback given to describeControl.
        state.selected = true;
        Accessibility::notifyStates(this, state);
    }
}

void MainTabButton::setLabel(const QString& label) {
    // Painted by the button; the text is also its accessible name.
    setText(label);
}

QColor MainTabButton::color() const {
    return selected_ ? AppColors::accent : AppColors::text;
}

QSize MainTabButton::sizeHint() const {
    // Height is 7 + 22 + 5 + 7 = 41 pixels plus the font height; width is the label plus 16.
    return QSize(fontMetrics().horizontalAdvance(text()) + 16,
                 kTop + kIconSize + kGap + fontMetrics().height() + kTop);
}

void MainTabButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Moving between the tabs is the tab bar's.
            event->ignore();
            return;
        default:
            QAbstractButton::keyPressEvent(event);
    }
}

void MainTabButton::paintEvent(QPaintEvent*) {
    // Centred from the current width, so it follows a resize: a 22-pixel-wide icon in a 100-pixel
    // tab sits at x = 39.
    icon_->move((width() - icon_->width()) / 2, kTop);
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    painter.drawText(QRect(0, kTop + kIconSize + kGap, width(), fontMetrics().height()),
                     Qt::AlignCenter, text());
    paintFocusRing(painter, this, rect(), kRingRadius);
}
