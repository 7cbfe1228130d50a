/*
 * Draws boxes from a plain description: either a filled, bordered shape with selected round
 * corners, or a single line along the bottom. The factory functions fill in such descriptions, and
 * DecoratedBox paints one over its whole area using its own layout direction. Corners are stored
 * as start and end, and only become left and right when the outline is built.
 */
#include "ui/components/decorations.h"

#include <QPainter>
#include <QPainterPath>

QPainterPath Decoration::shape(const QRectF& r, qreal radius, int corners,
                               Qt::LayoutDirection direction) {
    const bool rtl = direction == Qt::RightToLeft;
    auto cornerRadius = [&](Corner start, Corner end, bool left) {
        // Left to right, the left side takes the start flag; right to left, left equals rtl and it
        // takes the end flag. A corner without its flag gets radius 0 and stays square.
        return (corners & ((left != rtl) ? start : end)) ? radius : 0.0;
    };
    const qreal tl = cornerRadius(topStart, topEnd, true);
    const qreal tr = cornerRadius(topStart, topEnd, false);
    const qreal bl = cornerRadius(bottomStart, bottomEnd, true);
    const qreal br = cornerRadius(bottomStart, bottomEnd, false);
    QPainterPath path;
    // The outline runs clockwise from the top edge, each arc turning by -90 degrees because Qt
    // counts positive angles anticlockwise.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void Decoration::paint(QPainter& painter, const QRectF& box, Qt::LayoutDirection direction) const {
    // The painter belongs to the caller, so its pen, brush and render hints are put back on both
    // ways out.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A bottom line excludes everything else: fill, border and radius are ignored.
    if (bottomLineWidth > 0) {
        painter.fillRect(
            QRectF(box.left(), box.bottom() - bottomLineWidth, box.width(), bottomLineWidth),
            bottomLineColor);
        painter.restore();
        return;
    }
    // The border lies inside the box, as a box's border does.
    const qreal inset = borderWidth / 2;
    const QRectF inner = box.adjusted(inset, inset, -inset, -inset);
    // A width of zero must mean no pen, since a QPen of width 0 still draws a one-pixel line.
    painter.setPen(borderWidth > 0 && borderColor.alpha() > 0 ? QPen(borderColor, borderWidth)
                                                              : QPen(Qt::NoPen));
    painter.setBrush(color);
    // The path runs along the middle of the border, so its radius shrinks too: radius 8 with a
    // border of 2 gives a path radius of 7 and an outer edge of 8. The lower bound stops a small
    // radius from turning negative.
    painter.drawPath(
        Decoration::shape(inner, qMax<qreal>(0, radius - inset), roundedCorners, direction));
    painter.restore();
}

namespace decorations {
Decoration radiusDecoration(qreal radius, const QColor& borderColor, qreal borderWidth,
                            const QColor& color) {
    Decoration d;
    d.radius = radius;
    d.borderColor = borderColor;
    d.borderWidth = borderWidth;
    d.color = color;
    return d;
}

Decoration whiteDecoration(qreal radius) {
    Decoration d;
    d.color = Qt::white;
    d.radius = radius;
    return d;
}

Decoration bottomBorderDecoration(const QColor& color) {
    Decoration d;
    // Any width above zero switches paint to its line-only branch.
    d.bottomLineWidth = 2;
    d.bottomLineColor = color;
    return d;
}
}  // namespace decorations

DecoratedBox::DecoratedBox(Decoration decoration, QWidget* parent)
    : QWidget(parent), decoration_(std::move(decoration)) {}

void DecoratedBox::setDecoration(const Decoration& decoration) {
    decoration_ = decoration;
    update();
}

void DecoratedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    decoration_.paint(painter, rect(), layoutDirection());
}
