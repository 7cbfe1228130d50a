#include "ui/pages/languages/language_row.h"

#include "ui/components/accessibility.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"
#include "ui/components/select_mark.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

LanguageRow::LanguageRow(const QString& name, QWidget* parent) : QAbstractButton(parent) {
    // One of several exclusive choices, read as one thing with its name.
    Accessibility::describeControl(staticMetaObject, QAccessible::RadioButton);
    activateOnEnter(this);
    setCheckable(true);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(12);
    name_ = new QLabel(this);
    Style::s14w400().applyTo(name_);
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label keeps its text's width, so a name written in the other direction still starts
    // where the row's direction starts.
    layout->addWidget(name_);
    layout->addStretch(1);
    mark_ = new SelectMark(false, this);
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(mark_);
    setName(name);
}

QString LanguageRow::name() const {
    return name_->text();
}

void LanguageRow::setName(const QString& name) {
    name_->setText(name);
    setAccessibleName(name);
}

void LanguageRow::setSelected(bool selected) {
    setChecked(selected);
    mark_->setSelected(selected);
}

void LanguageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintFocusRing(painter, this, rect());
}
