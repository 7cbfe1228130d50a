/*
 * Draws one line of text as a button whose size follows the text.
 */
#include "ui/components/link_button.h"

#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"

#include <QPainter>

namespace {
constexpr int kPadding = 4;
}

LinkButton::LinkButton(const QString& text, int pixelSize, QWidget* parent) : Pressable(parent) {
    QFont linkFont = font();
    linkFont.setPixelSize(pixelSize);
    setFont(linkFont);
    // The fixed policy stops a layout from stretching the button, which would make empty space
    // beside the text clickable.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLinkText(text);
}

void LinkButton::setLinkText(const QString& text) {
    setText(text);
    setAccessibleName(text);
    // sizeHint() is measured from the text, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The padding counts on both sides: text 100 pixels wide gives a button 108 pixels wide.
    return {metrics.horizontalAdvance(text()) + 2 * kPadding, metrics.height() + 2 * kPadding};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(isEnabled() ? AppColors::link : AppColors::hint);
    painter.drawText(rect(), Qt::AlignCenter, text());
    paintFocusRing(painter, this, rect());
}
