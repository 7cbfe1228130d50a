/*
 * Ties an endless grow-and-shrink animation to the widget's visibility. Showing it starts or
 * resumes the animation, hiding it pauses it, and each finished run starts the next in the
 * opposite direction. Every value the animation reports sets the picture's width, while the widget
 * keeps its fixed size.
 */
#include "ui/pages/main/home/breathe_widget.h"

#include "ui/components/svg_widget.h"

#include <QGridLayout>
#include <QVariantAnimation>
#include <QtMath>

BreatheWidget::BreatheWidget(QWidget* parent)
    : QWidget(parent),
      picture_(SvgWidget::homeConnectedBtn()),
      baseWidth_(picture_->displaySize().width()),
      breath_(new QVariantAnimation(this)) {
    // Room for the largest size, so the breath never moves what is around it.
    const int room = qCeil(baseWidth_ * kMaxScale);
    setFixedSize(room, room);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_, 0, 0, Qt::AlignCenter);
    picture_->setPeakDisplayWidth(baseWidth_ * kMaxScale);

    breath_->setStartValue(1.0);
    breath_->setEndValue(kMaxScale);
    breath_->setDuration(kBreathMs);
    breath_->setEasingCurve(QEasingCurve::InCubic);
    connect(breath_, &QVariantAnimation::valueChanged, this, [this](const QVariant& scale) {
        // Scales from the stored base width, not from the current one, so rounding cannot build up
        // over many breaths.
        picture_->setDisplayWidth(baseWidth_ * scale.toReal());
    });
    // In and out again: each run turns round where the last one ended.
    connect(breath_, &QAbstractAnimation::finished, this, [this] {
        // The direction is set before the restart because a stopped animation begins at the end
        // its direction implies: 1.0 forward, kMaxScale backward.
        breath_->setDirection(breath_->direction() == QAbstractAnimation::Forward
                                  ? QAbstractAnimation::Backward
                                  : QAbstractAnimation::Forward);
        breath_->start();
    });
}

bool BreatheWidget::isBreathing() const {
    return breath_->state() == QAbstractAnimation::Running;
}

void BreatheWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A paused run goes on from the size and direction it had when hidden.
    if (breath_->state() == QAbstractAnimation::Paused) {
        breath_->resume();
    } else if (breath_->state() == QAbstractAnimation::Stopped) {
        breath_->start();
    }
}

void BreatheWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (isBreathing()) {
        breath_->pause();
    }
}
