#include "ui/components/toast_overlay.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
QPointer<ToastOverlay> currentToastOverlay;
constexpr int kEdge = 18;
}  // namespace

ToastMessage::ToastMessage(const QString& message, QWidget* parent) : QLabel(message, parent) {
    Accessibility::describeControl(staticMetaObject, QAccessible::Notification);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(16, 10, 16, 10);
    QFont f = font();
    f.setPixelSize(15);
    setFont(f);
    QPalette white = palette();
    white.setColor(QPalette::WindowText, Qt::white);
    setPalette(white);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToastMessage::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        decorations::radiusDecoration(20, Qt::transparent, 0, AppColors::toastBackground)
            .paint(painter, rect());
    }
    QLabel::paintEvent(event);
}

ToastOverlay::ToastOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An empty layer would still count as covering the screen for assistive technology.
    hide();
    currentToastOverlay = this;
}

ToastOverlay* ToastOverlay::current() {
    return currentToastOverlay;
}

void ToastOverlay::showToast(const QString& message) {
    delete toast_;
    auto* toast = new ToastMessage(message, this);
    toast_ = toast;
    auto* opacity = new QGraphicsOpacityEffect(toast);
    opacity->setOpacity(0);
    toast->setGraphicsEffect(opacity);
    auto* fadeIn = new QPropertyAnimation(opacity, "opacity", toast);
    fadeIn->setDuration(kFadeInMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    // The timer belongs to the toast: a toast replaced early takes its timer with it.
    auto* stay = new QTimer(toast);
    stay->setSingleShot(true);
    stay->setInterval(kStayMs);
    connect(stay, &QTimer::timeout, this, [this] {
        toast_->deleteLater();
        hide();
    });
    connect(fadeIn, &QPropertyAnimation::finished, stay, qOverload<>(&QTimer::start));
    fadeIn->start();

    show();
    place();
    toast->show();
    // Read out at once, while the focus stays where it is.
    Accessibility::notify(toast, QAccessible::Alert);
}

void ToastOverlay::place() {
    if (!toast_) {
        return;
    }
    // As wide as a text on one line needs, a wrapping text as wide as the window less the edges.
    // Measured the way the label wraps, so that a text that fits on one line stays on one line.
    const int maxWidth = qMax(0, width() - 2 * kEdge);
    const QMargins padding = toast_->contentsMargins();
    const int horizontalPadding = padding.left() + padding.right();
    const QFontMetrics metrics = toast_->fontMetrics();
    const QRect text =
        metrics.boundingRect(QRect(0, 0, qMax(0, maxWidth - horizontalPadding), QWIDGETSIZE_MAX),
                             Qt::TextWordWrap | Qt::AlignCenter, toast_->text());
    const bool oneLine = text.height() < metrics.height() + metrics.lineSpacing() / 2;
    const int w = oneLine ? qMin(text.width() + horizontalPadding, maxWidth) : maxWidth;
    const int h =
        toast_->heightForWidth(w) > 0 ? toast_->heightForWidth(w) : toast_->sizeHint().height();
    QRect box(0, 0, w, h);
    box.moveCenter(rect().center());
    toast_->setGeometry(box);
}

void ToastOverlay::resizeEvent(QResizeEvent*) {
    place();
}
