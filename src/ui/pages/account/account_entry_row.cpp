/*
 * Draws a clickable row in which the row itself is the button, while its label and arrow only
 * display.
 */
#include "ui/pages/account/account_entry_row.h"

#include "ui/components/focus_ring.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

AccountEntryRow::AccountEntryRow(QWidget* parent) : Pressable(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 10, 0);
    title_ = new QLabel(this);
    Style::s14w400().applyTo(title_);
    // Mouse events pass through the label, as through the arrow below, so a click anywhere lands
    // on the row.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 1);
    auto* arrow = SvgWidget::commonRightArrow();
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow);
}

void AccountEntryRow::setTitle(const QString& title) {
    title_->setText(title);
    // paintEvent does not draw this text; the label shows the title, and the button carries the
    // same string.
    setText(title);
    setAccessibleName(title);
}

void AccountEntryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintFocusRing(painter, this, rect());
}
