#include "ui/components/icon_button.h"

#include "ui/components/accessibility.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"
#include "ui/components/svg_widget.h"

#include <QGridLayout>
#include <QPainter>

namespace {
constexpr qreal kRingRadius = 6;
}  // namespace

IconButton::IconButton(const QString& name, const QList<SvgWidget*>& pictures, QWidget* parent)
    : QAbstractButton(parent) {
    Accessibility::describeControl(staticMetaObject, QAccessible::Button);
    setCursor(Qt::PointingHandCursor);
    activateOnEnter(this);
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    for (SvgWidget* picture : pictures) {
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        stack->addWidget(picture, 0, 0, Qt::AlignCenter);
    }
    setName(name);
}

void IconButton::setName(const QString& name) {
    setAccessibleName(name);
    setToolTip(name);
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFocusRing(painter, this, rect(), kRingRadius);
}
