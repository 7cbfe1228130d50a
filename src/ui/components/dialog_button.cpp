#include "ui/components/dialog_button.h"

#include <QLabel>
#include <QVBoxLayout>

DialogButton::DialogButton(const Decoration& fill, const TextStyle& style, AsyncAction onTap,
                           QWidget* parent)
    : CustomInkwell(new DecoratedBox(fill), std::move(onTap), parent) {
    setFixedHeight(kHeight);
    auto* box = findChild<DecoratedBox*>();
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 0, 8, 0);
    label_ = new QLabel(box);
    label_->setAlignment(Qt::AlignCenter);
    style.applyTo(label_);
    layout->addWidget(label_);
}

QString DialogButton::label() const {
    return label_->text();
}

void DialogButton::setLabel(const QString& text) {
    label_->setText(text);
    // The text is drawn by the label; the button carries it as its name.
    setText(text);
}
