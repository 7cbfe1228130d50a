/*
 * Draws a round choice mark, either as a widget of its own or straight into another painter. The
 * widget holds only the chosen flag: a real change of it schedules a repaint, and paintEvent
 * passes the flag to the static paint, so both uses look the same.
 */
#include "ui/components/select_mark.h"

#include "ui/components/app_colors.h"

#include <QPainter>
#include <QPainterPath>

SelectMark::SelectMark(bool selected, QWidget* parent) : QWidget(parent), selected_(selected) {
    setFixedSize(kSize, kSize);
}

void SelectMark::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

void SelectMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), selected_);
}

void SelectMark::paint(QPainter& painter, const QRectF& box, bool selected) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 1.75;
    const QColor color = selected ? AppColors::accent : AppColors::hint;
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so half its width falls outside the circle. Insetting by a
    // full stroke keeps the outline within the box: 20 wide gives a circle 16.5 across.
    const QRectF circle = box.adjusted(stroke, stroke, -stroke, -stroke);
    painter.drawEllipse(circle);
    if (selected) {
        // The tick is drawn the same way in both text directions.
        const QPointF c = circle.center();
        const qreal r = circle.width() / 2;
        QPainterPath tick;
        tick.moveTo(c + QPointF(-0.45 * r, 0.02 * r));
        tick.lineTo(c + QPointF(-0.12 * r, 0.35 * r));
        tick.lineTo(c + QPointF(0.45 * r, -0.3 * r));
        painter.drawPath(tick);
    }
    painter.restore();
}
