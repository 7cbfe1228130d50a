/*
 * Paints a rounded, filled panel behind one optional child, inset from the widget's own edges.
 * Setters that affect size or position store their value and call relayout, which applies the
 * whole set to the layout again; colour and radius only need a repaint.
 */
#include "ui/components/base_container.h"

#include <QPainter>
#include <QVBoxLayout>

BaseContainer::BaseContainer(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
    auto* layout = new QVBoxLayout(this);
    if (child) {
        layout->addWidget(child);
    }
    relayout();
}

void BaseContainer::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    relayout();
}

void BaseContainer::setColor(const QColor& color) {
    color_ = color;
    update();
}

void BaseContainer::setPanelWidth(int width) {
    panelWidth_ = width;
    relayout();
}

void BaseContainer::setPanelHeight(int height) {
    panelHeight_ = height;
    relayout();
}

void BaseContainer::setMargins(const QMargins& margins) {
    margins_ = margins;
    relayout();
}

void BaseContainer::setPaddings(const QMargins& paddings) {
    paddings_ = paddings;
    relayout();
}

void BaseContainer::setRadius(qreal radius) {
    radius_ = radius;
    update();
}

void BaseContainer::relayout() {
    // A single layout inset carries both distances: with the defaults of 15 and 15 the child
    // starts 30 pixels in, while the panel is painted from 15.
    layout()->setContentsMargins(margins_ + paddings_);
    if (child_) {
        layout()->setAlignment(child_, alignment_);
    }
    if (panelWidth_ > 0) {
        // A panel width of 200 with side margins of 15 fixes the widget at 230; a width of zero
        // applies nothing here.
        setFixedWidth(panelWidth_ + margins_.left() + margins_.right());
    }
    if (panelHeight_ > 0) {
        setFixedHeight(panelHeight_ + margins_.top() + margins_.bottom());
    }
    update();
}

QRect BaseContainer::panelRect() const {
    return rect().marginsRemoved(margins_);
}

void BaseContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    decorations::radiusDecoration(radius_, Qt::transparent, 0, color_).paint(painter, panelRect());
}
