#pragma once

#include "ui/components/decorations.h"

class QPainter;
class QWidget;

// The one focus ring of every focusable control: a solid line of kFocusRingWidth along the inside
// of the control's shape, dark enough to stand out against the control and against the page.
inline constexpr qreal kFocusRingWidth = 2;

// Whether `widget` draws its focus ring: it has the focus and the user has been working with the
// keyboard (a click shows no ring).
bool showsFocusRing(const QWidget* widget);

// Draws the ring inside `box` when `widget` shows it. The rounded corners are named from the
// start of the line, so right to left they are mirrored with the control.
void paintFocusRing(QPainter& painter, const QWidget* widget, const QRectF& box, qreal radius = 0,
                    int roundedCorners = Decoration::allCorners);
// Draws the ring inside `box` whatever the focus (a text field shows it whenever it is typed in).
void drawFocusRing(QPainter& painter, const QRectF& box, qreal radius, int roundedCorners,
                   Qt::LayoutDirection direction);
