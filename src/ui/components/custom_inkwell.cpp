/*
 * Turns any child widget into a button that runs one asynchronous action at a time. A click starts
 * run, which sets busy_ until the awaited action finishes, and clicks in between are dropped. The
 * same flag is reported to screen readers as the busy state.
 */
#include "ui/components/custom_inkwell.h"

#include "ui/components/accessibility.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

CustomInkwell::CustomInkwell(QWidget* child, AsyncAction onTap, QWidget* parent)
    : QAbstractButton(parent), onTap_(std::move(onTap)) {
    Accessibility::describeControl(staticMetaObject, QAccessible::Button,
                                   [](const QWidget* widget, QAccessible::State& state) {
                                       state.busy =
                                           static_cast<const CustomInkwell*>(widget)->isBusy();
                                   });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        // Mouse events pass through the child to this button, which would otherwise miss presses
        // on its content.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(child);
    }
    setCursor(Qt::PointingHandCursor);
    activateOnEnter(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!busy_) {
            run();
        }
    });
}

void CustomInkwell::setFill(const Decoration& fill) {
    fill_ = fill;
    update();
}

QCoro::Task<void> CustomInkwell::run() {
    busy_ = true;
    // The action may remove this area (a dialog closing itself): only touch it if it is left.
    QPointer<CustomInkwell> self(this);
    // The copy lives in the coroutine, so the action and its captures outlast this widget if it is
    // deleted during the wait.
    AsyncAction action = onTap_;
    if (action) {
        co_await action();
    }
    if (self) {
        self->busy_ = false;
    }
}

void CustomInkwell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The fill goes first, so that the focus ring stays visible on top of it.
    fill_.paint(painter, rect(), layoutDirection());
    paintFocusRing(painter, this, rect(), fill_.radius, fill_.roundedCorners);
}
