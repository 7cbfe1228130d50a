/*
 * Shows a fixed-width box with a spinner above a message. The spinner's looping animation supplies
 * a position between 0 and 1, and every change repaints the dots from that value alone. Showing
 * the box starts the animation and hiding it stops it, so no repaints are requested while it is
 * out of sight.
 */
#include "ui/components/custom_loading.h"

#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/decorations.h"
#include "ui/components/style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

namespace {
constexpr int kWidth = 120;
constexpr int kSpinnerSize = 50;
constexpr int kTurnMs = 1200;
constexpr int kDots = 12;
}  // namespace

// Twelve dots on a circle; the bright one runs round once per turn and the others fade behind.
class CustomLoading::Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent), turn_(new QVariantAnimation(this)) {
        setFixedSize(kSpinnerSize, kSpinnerSize);
        turn_->setStartValue(0.0);
        turn_->setEndValue(1.0);
        turn_->setDuration(kTurnMs);
        // A count of -1 repeats the turn until stop is called.
        turn_->setLoopCount(-1);
        connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    void run(bool running) {
        if (running) {
            turn_->start();
        } else {
            turn_->stop();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const qreal dot = kSpinnerSize * 0.075;
        // The dots touch the widget's edge without being cut: 50 * 0.075 gives a dot radius of
        // 3.75, the circle's radius is 21.25, and together they make 25, half the size.
        const qreal radius = kSpinnerSize / 2.0 - dot;
        // Picks the brightest dot: 0.5 gives dot 6, while the end value 1.0 gives 12, which the
        // remainder brings back to 0.
        const int lead = static_cast<int>(turn_->currentValue().toDouble() * kDots) % kDots;
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < kDots; ++i) {
            // Counts steps back from the bright dot. Adding kDots keeps the value from going
            // negative: with lead 2, dot 11 is (2 - 11 + 12) % 12 = 3 behind.
            const int behind = (lead - i + kDots) % kDots;
            QColor color(Qt::white);
            // Opacity falls evenly from 1.0 at the bright dot to 0.2 at the one 11 steps behind.
            color.setAlphaF(1.0 - 0.8 * behind / (kDots - 1));
            painter.setBrush(color);
            // The quarter turn back puts dot 0 at the top; as y grows downwards, higher indices
            // run clockwise.
            const qreal angle = 2 * M_PI * i / kDots - M_PI / 2;
            painter.drawEllipse(QPointF(radius * qCos(angle), radius * qSin(angle)), dot, dot);
        }
    }

private:
    QVariantAnimation* turn_;
};

CustomLoading::CustomLoading(const QString& message, QWidget* parent) : QWidget(parent) {
    // Read as a busy indicator named by its message; it holds the focus while it shows, so that
    // the focus never rests on something unnamed.
    Accessibility::describeControl(
        staticMetaObject, QAccessible::ProgressBar,
        [](const QWidget*, QAccessible::State& state) { state.busy = true; });
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 20, 10, 16);
    column->setSpacing(12);
    spinner_ = new Spinner(this);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    message_ = new QLabel(message, this);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignCenter);
    Style::s14w400(Qt::white).applyTo(message_);
    column->addWidget(message_);
}

QString CustomLoading::message() const {
    return message_->text();
}

void CustomLoading::setMessage(const QString& message) {
    message_->setText(message);
    // A new message may wrap to a different number of lines, so the box's height has to follow it.
    adjustSize();
}

void CustomLoading::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    decorations::radiusDecoration(10, Qt::transparent, 0, AppColors::text).paint(painter, rect());
}

void CustomLoading::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spinner_->run(true);
}

void CustomLoading::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    spinner_->run(false);
}
