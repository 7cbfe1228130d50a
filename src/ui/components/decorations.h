#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

class QPainterPath;

// How a box is drawn: fill, rounded corners and border, or only a line along its bottom.
struct Decoration {
    // Corners are named from the start of the line: right to left the start is on the right.
    enum Corner { topStart = 1, topEnd = 2, bottomStart = 4, bottomEnd = 8, allCorners = 15 };

    QColor color = Qt::transparent;
    qreal radius = 0;
    int roundedCorners = allCorners;  // Corner flags
    QColor borderColor = Qt::transparent;
    qreal borderWidth = 0;
    qreal bottomLineWidth = 0;  // when set, only this line along the bottom is drawn
    QColor bottomLineColor = Qt::transparent;

    void paint(QPainter& painter, const QRectF& box,
               Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The outline of `box` with `radius` on the `roundedCorners` (Corner flags).
    static QPainterPath shape(const QRectF& box, qreal radius, int roundedCorners,
                              Qt::LayoutDirection direction);
};

namespace decorations {
Decoration radiusDecoration(qreal radius, const QColor& borderColor = Qt::transparent,
                            qreal borderWidth = 0, const QColor& color = Qt::transparent);
Decoration whiteDecoration(qreal radius = 0);
Decoration bottomBorderDecoration(const QColor& color);
}  // namespace decorations

// A plain container that paints a decoration behind its children.
class DecoratedBox : public QWidget {
    Q_OBJECT
public:
    explicit DecoratedBox(Decoration decoration = {}, QWidget* parent = nullptr);

    const Decoration& decoration() const { return decoration_; }
    void setDecoration(const Decoration& decoration);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Decoration decoration_;
};
