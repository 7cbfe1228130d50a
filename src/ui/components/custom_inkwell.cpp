#include "ui/components/custom_inkwell.h"

#include "ui/components/focus_ring.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

CustomInkwell::CustomInkwell(QWidget* child, AsyncAction onTap, QWidget* parent)
    : QAbstractButton(parent), onTap_(std::move(onTap)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(child);
    }
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!busy_) {
            run();
        }
    });
}

QCoro::Task<void> CustomInkwell::run() {
    busy_ = true;
    // The action may remove this area (a dialog closing itself): only touch it if it is left.
    QPointer<CustomInkwell> self(this);
    AsyncAction action = onTap_;
    if (action) {
        co_await action();
    }
    if (self) {
        self->busy_ = false;
    }
}

void CustomInkwell::paintEvent(QPaintEvent*) {
    if (showsFocusRing(this)) {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}
