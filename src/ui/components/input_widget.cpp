#include "ui/components/input_widget.h"

#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kBoxHeight = 40;
constexpr int kIconSize = 15;

QToolButton* iconButton(QList<QWidget*> pictures, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(4, 0, 4, 0);
    for (QWidget* picture : pictures) {
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(picture, 0, Qt::AlignCenter);
    }
    button->setFixedSize(kIconSize + 8, kBoxHeight - 2);
    return button;
}
}  // namespace

InputWidget::InputWidget(const QString& label, const QString& hint, QWidget* parent)
    : QWidget(parent), labelText_(label), hintText_(hint) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    label_ = new QLabel(label, this);
    Style::s12w400(AppColors::text).applyTo(label_);
    column->addWidget(label_);

    auto* box = new DecoratedBox(
        decorations::radiusDecoration(4, AppColors::inputBorder, 1, Qt::white), this);
    box->setFixedHeight(kBoxHeight);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 1, 6, 1);
    row->setSpacing(0);

    field_ = new QLineEdit(box);
    field_->setFrame(false);
    Style::s14w400().applyTo(field_);
    QPalette fieldPalette = field_->palette();
    fieldPalette.setColor(QPalette::PlaceholderText, AppColors::hint);
    field_->setPalette(fieldPalette);
    // The box draws the border; hidden characters are drawn as bullets.
    field_->setStyleSheet(QStringLiteral(
        "QLineEdit { border: none; background: transparent; lineedit-password-character: 8226; }"));
    row->addWidget(field_, 1);

    auto* cleanPicture = new SvgWidget(QStringLiteral(":/svg/common_icon_close.svg"), kIconSize);
    clean_ = iconButton({cleanPicture}, QStringLiteral("Clear"), box);
    row->addWidget(clean_);
    eyeShown_ = SvgWidget::commonEyeLine();
    eyeHidden_ = SvgWidget::commonEyeOffLine();
    eyes_ = iconButton({eyeShown_, eyeHidden_}, QString(), box);
    row->addWidget(eyes_);
    column->addWidget(box);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        refresh();
        if (onChanged_) {
            onChanged_(text);
        }
    });
    connect(clean_, &QToolButton::clicked, this, [this] {
        field_->clear();
        field_->setFocus();
    });
    connect(eyes_, &QToolButton::clicked, this, [this] {
        if (onEyesTap_) {
            onEyesTap_();
        }
    });

    setHint(hint);
    setLabel(label);
    applyKeyboard();
    refresh();
}

void InputWidget::setLabel(const QString& label) {
    labelText_ = label;
    label_->setText(label);
    field_->setAccessibleName(label.isEmpty() ? hintText_ : label);
}

void InputWidget::setHint(const QString& hint) {
    hintText_ = hint;
    field_->setPlaceholderText(hint);
    if (labelText_.isEmpty()) {
        field_->setAccessibleName(hint);
    }
}

void InputWidget::setObscure(bool obscure) {
    obscure_ = obscure;
    applyKeyboard();
    refresh();
}

void InputWidget::setShowEyes(bool show) {
    showEyes_ = show;
    refresh();
}

void InputWidget::setShowClean(bool show) {
    showClean_ = show;
    refresh();
}

void InputWidget::setShowLabel(bool show) {
    showLabel_ = show;
    refresh();
}

void InputWidget::setKeyboardType(KeyboardType type) {
    keyboardType_ = type;
    applyKeyboard();
}

void InputWidget::setOnChanged(std::function<void(const QString&)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void InputWidget::setOnEyesTap(std::function<void()> onEyesTap) {
    onEyesTap_ = std::move(onEyesTap);
}

void InputWidget::applyKeyboard() {
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (keyboardType_) {
        case KeyboardType::emailAddress:
            hints = Qt::ImhEmailCharactersOnly;
            break;
        case KeyboardType::number:
            hints = Qt::ImhDigitsOnly;
            break;
        case KeyboardType::visiblePassword:
            hints = Qt::ImhNoPredictiveText;
            break;
        case KeyboardType::text:
            break;
    }
    if (obscure_) {
        // Hidden characters get no corrections, predictions or smart punctuation.
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                 Qt::ImhNoAutoUppercase;
    }
    field_->setInputMethodHints(hints);
    field_->setEchoMode(obscure_ ? QLineEdit::Password : QLineEdit::Normal);
}

void InputWidget::refresh() {
    label_->setVisible(showLabel_);
    clean_->setVisible(showClean_ && !field_->text().isEmpty());
    eyes_->setVisible(showEyes_);
    eyes_->setAccessibleName(obscure_ ? QStringLiteral("Show the characters")
                                      : QStringLiteral("Hide the characters"));
    eyes_->setToolTip(eyes_->accessibleName());
    eyeShown_->setVisible(!obscure_);
    eyeHidden_->setVisible(obscure_);
    // The hint is drawn smaller than the text.
    QFont font = field_->font();
    font.setPixelSize(field_->text().isEmpty() ? 12 : 14);
    field_->setFont(font);
}

bool InputWidget::isClearButtonShown() const {
    return !clean_->isHidden();
}

QString InputWidget::eyeAsset() const {
    return eyeHidden_->isHidden() ? eyeShown_->asset() : eyeHidden_->asset();
}
