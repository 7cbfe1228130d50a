/*
 * Builds a labelled field from a label, a bordered box and two icon buttons, and keeps their look
 * in step with a few flags. The setters store a value and then recompute everything that depends
 * on it: refresh() handles visibility, eye picture and font size, applyKeyboard() the input hints
 * and echo mode, so the setters may be called in any order. A text change, typed or set by code,
 * runs refresh() and then the owner's callback. The eye button only reports its tap; the
 * characters change when the owner answers with setObscure().
 */
#include "ui/components/input_widget.h"

#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"
#include "ui/components/focus_ring.h"
#include "ui/components/icon_button.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kBoxHeight = 40;
constexpr int kIconSize = 15;
constexpr qreal kBoxRadius = 4;

IconButton* iconButton(const QList<SvgWidget*>& pictures, const QString& name, QWidget* parent) {
    auto* button = new IconButton(name, pictures, parent);
    // Reached with Tab, not taken by a click: a click on it leaves the typing where it is.
    button->setFocusPolicy(Qt::TabFocus);
    // 23 by 38 pixels: the full height between the box's two 1-pixel borders, so the area to hit
    // is larger than the 15-pixel picture.
    button->setFixedSize(kIconSize + 8, kBoxHeight - 2);
    return button;
}

// The field's bordered box, which shows the focus ring whenever the field is typed in.
class FieldBox : public DecoratedBox {
public:
    FieldBox(QWidget* parent)
        : DecoratedBox(
              decorations::radiusDecoration(kBoxRadius, AppColors::inputBorder, 1, Qt::white),
              parent) {}

    void watch(QLineEdit* field) {
        field_ = field;
        // Focus events go to the field and not to the box around it, so the box has to filter them
        // to learn when its ring must appear or go.
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // update() only schedules a paint, so paintEvent() asks for the focus after the change
            // is complete.
            update();
        }
        // The event is only observed; returning true would keep the field from handling its own
        // focus change.
        return false;
    }

    void paintEvent(QPaintEvent* event) override {
        DecoratedBox::paintEvent(event);
        if (field_ && field_->hasFocus()) {
            QPainter painter(this);
            drawFocusRing(painter, rect(), kBoxRadius, Decoration::allCorners, layoutDirection());
        }
    }

private:
    QLineEdit* field_ = nullptr;
};
}  // namespace

InputWidget::InputWidget(const QString& label, const QString& hint, QWidget* parent)
    : QWidget(parent), labelText_(label), hintText_(hint) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    label_ = new QLabel(label, this);
    Style::s12w400(AppColors::text).applyTo(label_);
    column->addWidget(label_);

    auto* box = new FieldBox(this);
    box->setFixedHeight(kBoxHeight);
    auto* row = new QHBoxLayout(box);
    // The 1-pixel margins at top and bottom keep the children off the border that the box paints.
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
    box->watch(field_);

    auto* cleanPicture = new SvgWidget(QStringLiteral(":/svg/common_icon_close.svg"), kIconSize);
    clean_ = iconButton({cleanPicture}, QStringLiteral("Clear"), box);
    row->addWidget(clean_);
    eyeShown_ = SvgWidget::commonEyeLine();
    eyeHidden_ = SvgWidget::commonEyeOffLine();
    // Both pictures live in one button and refresh() shows one of them. The name is empty here
    // because refresh() sets it from the obscuring.
    eyes_ = iconButton({eyeShown_, eyeHidden_}, QString(), box);
    row->addWidget(eyes_);
    column->addWidget(box);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The clear button and font are brought up to date first, so the owner's callback finds
        // the input already matching the new text.
        refresh();
        if (onChanged_) {
            onChanged_(text);
        }
    });
    connect(clean_, &QAbstractButton::clicked, this, [this] {
        // clear() emits textChanged, so the button hides itself and the owner receives the empty
        // text. The focus then goes to the field, ready for new typing.
        field_->clear();
        field_->setFocus();
    });
    connect(eyes_, &QAbstractButton::clicked, this, [this] {
        if (onEyesTap_) {
            onEyesTap_();
        }
    });

    // The members already hold these texts; the setters are called to fill the placeholder and the
    // accessible name. The two calls after them bring the new child widgets in line with the
    // default flags.
    setHint(hint);
    setLabel(label);
    applyKeyboard();
    refresh();
}

void InputWidget::setLabel(const QString& label) {
    labelText_ = label;
    label_->setText(label);
    // Without a label the hint serves as the accessible name, so the field is not left nameless
    // while a hint exists.
    field_->setAccessibleName(label.isEmpty() ? hintText_ : label);
}

void InputWidget::setHint(const QString& hint) {
    hintText_ = hint;
    field_->setPlaceholderText(hint);
    // A label takes precedence as the accessible name, so a new hint replaces the name only when
    // there is no label.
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

// Works out the hints from scratch each time, so none remain from an earlier type or from
// obscuring that has ended. For example, `number` while obscured gives digits only plus the four
// hints for hidden text, and the Password echo mode; setObscure(false) leaves digits only and the
// Normal mode.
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
    // The clear button needs both the flag and some text, which is why refresh() must also run on
    // each text change.
    clean_->setVisible(showClean_ && !field_->text().isEmpty());
    eyes_->setVisible(showEyes_);
    eyes_->setName(obscure_ ? QStringLiteral("Show the characters")
                            : QStringLiteral("Hide the characters"));
    eyeShown_->setVisible(!obscure_);
    eyeHidden_->setVisible(obscure_);
    // The hint is drawn smaller than the text.
    QFont font = field_->font();
    // The placeholder is drawn in the field's own font, so the whole field switches: 12 pixels
    // while empty, 14 from the first character on.
    font.setPixelSize(field_->text().isEmpty() ? 12 : 14);
    field_->setFont(font);
}

bool InputWidget::isClearButtonShown() const {
    // isHidden() tells what refresh() decided for the button itself; isVisible() would also be
    // false whenever the window is not on screen.
    return !clean_->isHidden();
}

QString InputWidget::eyeAsset() const {
    return eyeHidden_->isHidden() ? eyeShown_->asset() : eyeHidden_->asset();
}
