/*
 * Decides whether a control shows its focus ring and draws the ring along the inside of its shape;
 * callers with their own rule for showing it use the drawing function directly.
 */
#include "ui/components/focus_ring.h"

#include "ui/components/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

bool showsFocusRing(const QWidget* widget) {
    // Qt sets this attribute on the window, not on the focused widget, hence the step through
    // window().
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QWidget* widget, const QRectF& box, qreal radius,
                    int roundedCorners) {
    if (showsFocusRing(widget)) {
        drawFocusRing(painter, box, radius, roundedCorners, widget->layoutDirection());
    }
}

void drawFocusRing(QPainter& painter, const QRectF& box, qreal radius, int roundedCorners,
                   Qt::LayoutDirection direction) {
    // The pen is centred on the path: half its width inside keeps the whole line in the box.
    const qreal inset = kFocusRingWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::focusRing, kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    // For a radius of 10 the path gets 9, so the outer edge of the 2 wide pen follows the
    // control's own corner; square corners stay at 0.
    painter.drawPath(Decoration::shape(box.adjusted(inset, inset, -inset, -inset),
                                       qMax<qreal>(0, radius - inset), roundedCorners, direction));
    painter.restore();
}
