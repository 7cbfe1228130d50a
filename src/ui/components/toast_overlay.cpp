#include "ui/components/toast_overlay.h"

#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
QPointer<ToastOverlay> currentToastOverlay;
constexpr int kEdge = 18;

// White text on a translucent black box with round ends.
class Toast : public QLabel {
public:
    Toast(const QString& message, QWidget* parent) : QLabel(message, parent) {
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

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            decorations::radiusDecoration(20, Qt::transparent, 0, AppColors::toastBackground)
                .paint(painter, rect());
        }
        QLabel::paintEvent(event);
    }
};
}  // namespace

ToastOverlay::ToastOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    currentToastOverlay = this;
}

ToastOverlay* ToastOverlay::current() {
    return currentToastOverlay;
}

void ToastOverlay::showToast(const QString& message) {
    delete toast_;
    auto* toast = new Toast(message, this);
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
    connect(stay, &QTimer::timeout, toast, &QObject::deleteLater);
    connect(fadeIn, &QPropertyAnimation::finished, stay, qOverload<>(&QTimer::start));
    fadeIn->start();

    place();
    toast->show();
}

void ToastOverlay::place() {
    if (!toast_) {
        return;
    }
    const int maxWidth = qMax(0, width() - 2 * kEdge);
    const QMargins padding = toast_->contentsMargins();
    const int natural = toast_->fontMetrics().horizontalAdvance(toast_->text()) + padding.left() +
                        padding.right() + 1;
    const int w = qMin(natural, maxWidth);
    const int h =
        toast_->heightForWidth(w) > 0 ? toast_->heightForWidth(w) : toast_->sizeHint().height();
    QRect box(0, 0, w, h);
    box.moveCenter(rect().center());
    toast_->setGeometry(box);
}

void ToastOverlay::resizeEvent(QResizeEvent*) {
    place();
}
