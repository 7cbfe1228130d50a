/*
 * Draws a rounded button with text and an optional picture after it, and shields its action from
 * rapid repeated taps. A mouse click or a key press arrives as `clicked` in tapped(), which ends
 * typing elsewhere and then runs the action if enough time has passed. sizeHint(), placeIcon() and
 * paintEvent() all measure with textFont(), which keeps the picture beside the text.
 */
#include "ui/components/rounded_corners_button.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"
#include "ui/components/focus_ring.h"
#include "ui/components/keyboard.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>

namespace {
constexpr int kRadius = 8;
constexpr int kIconGap = 4;
// In milliseconds, and compared with `>`, so a tap counts from 1000 ms after the one before.
constexpr qint64 kTapInterval = 999;
}  // namespace

RoundedCornersButton::RoundedCornersButton(const QString& text, std::function<void()> onPressed,
                                           QWidget* parent)
    : QAbstractButton(parent),
      color_(AppColors::accent),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    // One button to a screen reader: the picture after the text is not read.
    Accessibility::describeControl(staticMetaObject, QAccessible::Button);
    activateOnEnter(this);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Goes through the setter so that a button made without an action starts disabled.
    setOnPressed(std::move(onPressed));
    connect(this, &QAbstractButton::clicked, this, &RoundedCornersButton::tapped);
}

void RoundedCornersButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
    // An empty function disables the button, which also turns its fill grey through fillColor().
    setEnabled(static_cast<bool>(onPressed_));
    update();
}

void RoundedCornersButton::setColor(const QColor& color) {
    color_ = color;
    update();
}

void RoundedCornersButton::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

void RoundedCornersButton::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void RoundedCornersButton::setTextSize(int pixels) {
    textSize_ = pixels;
    updateGeometry();
    update();
}

void RoundedCornersButton::setFontWeight(QFont::Weight weight) {
    fontWeight_ = weight;
    updateGeometry();
    update();
}

void RoundedCornersButton::setHeight(int height) {
    height_ = height;
    updateGeometry();
}

void RoundedCornersButton::setMinWidth(int width) {
    minWidth_ = width;
    updateGeometry();
}

void RoundedCornersButton::setIconRight(QWidget* icon) {
    // The button owns its picture, so the former one is deleted here; passing null just removes
    // it.
    delete iconRight_;
    iconRight_ = icon;
    if (icon) {
        icon->setParent(this);
        // Clicks on the picture fall through to the button beneath it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        icon->show();
    }
    updateGeometry();
    // The button's size may stay the same, in which case no resize event would place the new
    // picture.
    placeIcon();
}

void RoundedCornersButton::tapped() {
    // A tap ends any typing first, so that the field's text is final.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused != this) {
        focused->clearFocus();
    }
    const qint64 now = clock_();
    const bool ready = now - lastTap_ > kTapInterval;
    // A refused tap restarts the interval too. With taps at 5000, 5600 and 6200 ms only the first
    // runs the action: the third comes 1200 ms after it, but just 600 ms after the second.
    lastTap_ = now;
    // setEnabled() can be called from outside while there is no action, and calling an empty
    // std::function would throw.
    if (ready && onPressed_) {
        onPressed_();
    }
}

QColor RoundedCornersButton::fillColor() const {
    return isEnabled() ? color_ : AppColors::hint;
}

QFont RoundedCornersButton::textFont() const {
    QFont f = font();
    f.setPixelSize(textSize_);
    f.setWeight(fontWeight_);
    return f;
}

QSize RoundedCornersButton::sizeHint() const {
    const QFontMetrics metrics(textFont());
    // 16 pixels of padding on each side. Text of 80 with a picture 16 wide gives 80 + 32 + 4 + 16
    // = 132, unless minWidth_ is larger.
    int width = metrics.horizontalAdvance(text()) + 2 * 16;
    if (iconRight_) {
        width += kIconGap + iconRight_->sizeHint().width();
    }
    return QSize(qMax(width, minWidth_), height_);
}

QSize RoundedCornersButton::minimumSizeHint() const {
    // The text is not counted, so a layout may make the button narrower than sizeHint(), down to
    // minWidth_.
    return QSize(minWidth_, height_);
}

void RoundedCornersButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeIcon();
}

void RoundedCornersButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The picture changes sides with the layout direction, and its position is computed only in
    // placeIcon().
    if (event->type() == QEvent::LayoutDirectionChange) {
        placeIcon();
    }
}

void RoundedCornersButton::placeIcon() {
    if (!iconRight_) {
        return;
    }
    const QFontMetrics metrics(textFont());
    const QSize icon = iconRight_->sizeHint();
    const int content = metrics.horizontalAdvance(text()) + kIconGap + icon.width();
    // Text, gap and picture are centred as one group. In a button 200 wide with text of 80 and a
    // picture of 16, the group is 100 wide and starts at 50; the picture goes to x 134, or to 50
    // when right to left.
    const int start = (width() - content) / 2;
    const int textWidth = metrics.horizontalAdvance(text());
    // The picture stands after the text, which is on its left or, right to left, on its right.
    const int x = layoutDirection() == Qt::RightToLeft ? start : start + textWidth + kIconGap;
    iconRight_->setGeometry(QRect(QPoint(x, (height() - icon.height()) / 2), icon));
}

void RoundedCornersButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Decoration box = decorations::radiusDecoration(kRadius, borderColor_, 1, fillColor());
    box.paint(painter, rect());

    painter.setFont(textFont());
    painter.setPen(textColor_);
    QRect textBox = rect();
    if (iconRight_) {
        const int iconSpace = kIconGap + iconRight_->sizeHint().width();
        // Takes the picture's space off the side where it stands, so that centring the text agrees
        // with placeIcon(). In the same example 20 pixels go, and text of 80 centred in the
        // remaining 180 starts at 50.
        textBox.adjust(layoutDirection() == Qt::RightToLeft ? iconSpace : 0, 0,
                       layoutDirection() == Qt::RightToLeft ? 0 : -iconSpace, 0);
    }
    painter.drawText(textBox, Qt::AlignCenter, text());
    // Drawn last, so that neither the fill nor the text covers the ring.
    paintFocusRing(painter, this, rect(), kRadius);
}
