/*
 * Paints a fixed-size switch from its checked and enabled states: track, knob, then focus ring. A
 * click does not flip the checked state, so the picture changes only once the owner sets it.
 */
#include "ui/components/switch_button.h"

#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"

#include <QPainter>

namespace {
constexpr int kWidth = 46;
constexpr int kHeight = 28;
constexpr int kKnobInset = 3;
const QColor kTrackOff{0xDF, 0xDF, 0xDF};
}  // namespace

SwitchButton::SwitchButton(QWidget* parent) : Pressable(parent) {
    setCheckable(true);
    setFixedSize(kWidth, kHeight);
}

QSize SwitchButton::sizeHint() const {
    return {kWidth, kHeight};
}

void SwitchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.5);
    }
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? AppColors::accent : kTrackOff);
    painter.drawRoundedRect(track, radius, radius);
    // The track is 44 x 26 after its 1 px inset, so the knob is 20 across and starts at x = 4 when
    // off and x = 22 when on.
    const qreal knob = track.height() - 2 * kKnobInset;
    const qreal left = isChecked() ? track.right() - kKnobInset - knob : track.left() + kKnobInset;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(left, track.top() + kKnobInset, knob, knob));
    // Undoes the paling of a disabled switch before the ring is painted.
    painter.setOpacity(1);
    paintFocusRing(painter, this, rect(), rect().height() / 2.0);
}
