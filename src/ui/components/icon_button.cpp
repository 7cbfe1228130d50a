/*
 * Turns a tool button into a bare picture: the icon is a child widget that paints itself, and the
 * button paints only its focus ring. Mouse clicks and the Enter keys end in the same clicked
 * signal, which runs the action.
 */
#include "ui/components/icon_button.h"

#include "ui/components/focus_ring.h"
#include "ui/components/svg_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

IconButton::IconButton(const QString& asset, qreal iconSize, const QColor& tint,
                       const QString& name, std::function<void()> onPressed, QWidget* parent)
    : QToolButton(parent) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The button is 20 larger than the icon, so a 24 icon gets a 44 by 44 area to press.
    setFixedSize(qRound(iconSize) + 20, qRound(iconSize) + 20);
    auto* icon = new SvgWidget(asset, iconSize, 0, tint);
    // Lets clicks on the icon reach the button beneath it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    setName(name);
    connect(this, &QToolButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed) {
            onPressed();
        }
    });
}

void IconButton::setName(const QString& name) {
    setAccessibleName(name);
    setToolTip(name);
}

// The base class is not called, so no button background or frame is drawn.
void IconButton::paintEvent(QPaintEvent*) {
    if (showsFocusRing(this)) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
}

void IconButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() emits the same signal as the mouse does; other keys, such as Space, keep the
        // base class handling.
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
