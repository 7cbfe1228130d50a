/*
 * Runs a looping width animation on one picture and lets a repeating timer switch it between
 * running and paused. Showing the widget sets both going and hiding it halts both, so neither
 * ticks while it is out of sight.
 */
#include "ui/components/shaking_text_widget.h"

#include "ui/components/svg_widget.h"

#include <QGridLayout>
#include <QTimer>
#include <QVariantAnimation>

ShakingTextWidget::ShakingTextWidget(QWidget* parent)
    : QWidget(parent),
      picture_(SvgWidget::homeConnectPowerUnConnect(kMinWidth)),
      pulse_(new QVariantAnimation(this)),
      phase_(new QTimer(this)) {
    // Room for the largest size, so the pulse never moves what is around it.
    setFixedSize(kMaxWidth, kMaxWidth);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_, 0, 0, Qt::AlignCenter);
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setPeakDisplayWidth(kMaxWidth);

    // One loop is there and back, 1000 ms, so a running phase of 2000 ms covers about two pulses.
    pulse_->setDuration(2 * kSwingMs);
    pulse_->setKeyValueAt(0, qreal(kMinWidth));
    pulse_->setKeyValueAt(0.5, qreal(kMaxWidth));
    pulse_->setKeyValueAt(1, qreal(kMinWidth));
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& width) { picture_->setDisplayWidth(width.toReal()); });

    phase_->setInterval(kPhaseMs);
    connect(phase_, &QTimer::timeout, this, &ShakingTextWidget::togglePhase);
}

bool ShakingTextWidget::isPulsing() const {
    return pulse_->state() == QAbstractAnimation::Running;
}

void ShakingTextWidget::togglePhase() {
    if (isPulsing()) {
        pulse_->pause();
    } else {
        pulse_->resume();
    }
}

void ShakingTextWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a paused animation can be resumed, so the first show has to start it; later shows go on
    // from the width where it was paused.
    if (pulse_->state() == QAbstractAnimation::Stopped) {
        pulse_->start();
    } else {
        pulse_->resume();
    }
    // Counts a full interval again, so each show opens with a running phase.
    phase_->start();
}

void ShakingTextWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pulse_->pause();
    phase_->stop();
}
