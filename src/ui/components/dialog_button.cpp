#include "ui/components/dialog_button.h"

#include <QLabel>

DialogButton::DialogButton(const Decoration& fill, const TextStyle& style, AsyncAction onTap,
                           QWidget* parent)
    : CustomInkwell(new QLabel, std::move(onTap), parent) {
    setFixedHeight(kHeight);
    setFill(fill);
    label_ = findChild<QLabel*>();
    label_->setContentsMargins(8, 0, 8, 0);
    label_->setAlignment(Qt::AlignCenter);
    style.applyTo(label_);
}

QString DialogButton::label() const {
    return label_->text();
}

void DialogButton::setLabel(const QString& text) {
    label_->setText(text);
    // The text is drawn by the label; the button carries it as its name.
    setText(text);
}
