/*
 * Paints a round check box by hand, checked or unchecked, with the focus ring on top.
 */
#include "ui/components/round_check_box.h"

#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"

#include <QPainter>
#include <QPainterPath>

RoundCheckBox::RoundCheckBox(QWidget* parent) : Pressable(parent) {
    setCheckable(true);
    // 26 by 26 pixels: the 18-pixel circle keeps 4 pixels free on each side, inside the focus
    // ring's rectangle.
    setFixedSize(sizeHint());
}

void RoundCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - kSize) / 2.0, (height() - kSize) / 2.0, kSize, kSize);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::accent);
        painter.drawEllipse(circle);
        QPainterPath tick;
        // The tick's points are fractions of the circle's size, so it scales with kSize; this one
        // lies at about 4.9 and 9.4 pixels from the top left.
        tick.moveTo(circle.left() + kSize * 0.27, circle.top() + kSize * 0.52);
        tick.lineTo(circle.left() + kSize * 0.44, circle.top() + kSize * 0.69);
        tick.lineTo(circle.left() + kSize * 0.74, circle.top() + kSize * 0.35);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(AppColors::hint, 1.5));
        painter.setBrush(Qt::white);
        // The 1.5-pixel pen lies half outside its path; the inset of 0.75 gives the ring the same
        // outer size as the checked disc.
        painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintFocusRing(painter, this, rect());
}
