/*
 * Nests the column of inputs in an outer layout whose stretch takes up the spare height, which is
 * what pushes a footer to the bottom.
 */
#include "ui/components/form_body.h"

#include <QVBoxLayout>

FormBody::FormBody(QWidget* parent) : QScrollArea(parent) {
    // Lets the content grow to the height of the viewport; without it the stretch would have no
    // spare room to fill.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    outer_ = new QVBoxLayout(content);
    outer_->setContentsMargins(0, 0, 0, 20);
    outer_->setSpacing(0);
    column_ = new QVBoxLayout;
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(0);
    outer_->addLayout(column_);
    outer_->addStretch(1);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
}

void FormBody::add(QWidget* widget, int spacingBefore, Qt::Alignment alignment) {
    // The first widget gets no spacing, since the column's top margin already sets it off.
    if (column_->count() > 0) {
        column_->addSpacing(spacingBefore);
    }
    column_->addWidget(widget, 0, alignment);
}

void FormBody::setFooter(QWidget* footer) {
    outer_->addWidget(footer);
}
