#include "ui/pages/main/main_tab_button.h"

#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QPainter>

namespace {
constexpr int kIconSize = 22;
constexpr int kGap = 5;
constexpr int kTop = 7;
}  // namespace

MainTabButton::MainTabButton(const QString& iconAsset, QWidget* parent)
    : QAbstractButton(parent), icon_(new SvgWidget(iconAsset, kIconSize, 0, {}, this)) {
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    setFont(Style::s12w700().font());
    setSelected(false);
}

void MainTabButton::setSelected(bool selected) {
    selected_ = selected;
    setChecked(selected);
    icon_->setTint(color());
    update();
}

void MainTabButton::setLabel(const QString& label) {
    // Painted by the button; the text is also its accessible name.
    setText(label);
}

QColor MainTabButton::color() const {
    return selected_ ? AppColors::accent : AppColors::text;
}

QSize MainTabButton::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(text()) + 16,
                 kTop + kIconSize + kGap + fontMetrics().height() + kTop);
}

void MainTabButton::paintEvent(QPaintEvent*) {
    icon_->move((width() - icon_->width()) / 2, kTop);
    QPainter painter(this);
    painter.setPen(color());
    painter.setFont(font());
    painter.drawText(QRect(0, kTop + kIconSize + kGap, width(), fontMetrics().height()),
                     Qt::AlignCenter, text());
    if (showsFocusRing(this)) {
        painter.setPen(QPen(color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
