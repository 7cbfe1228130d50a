/*
 * Paints the download bar and keeps the dialog's label and bar in step with the controller's
 * state. The first show event starts the download; the controller then writes to its observables,
 * whose listeners lead to showProgress. That method chooses between a percentage and a byte count.
 * The bar runs a timer only while it has no share to show.
 */
#include "ui/components/update/update_download_dialog_component.h"

#include "i18n/messages.h"
#include "ui/components/app_colors.h"
#include "ui/components/style.h"
#include "ui/components/texts.h"
#include "ui/components/update/update_download_dialog_logic.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 4;
constexpr int kEdgeInset = 30;
constexpr int kHeight = 150;
constexpr int kBarHeight = 10;
const QColor kBarBackground{0xDF, 0xDF, 0xDF};
// The running piece: its share of the bar, and its steps per pass.
constexpr double kRunnerShare = 0.3;
constexpr int kRunnerSteps = 60;
constexpr int kRunnerStepMs = 25;
}  // namespace

DownloadProgressBar::DownloadProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kBarHeight);
}

// The timer id doubles as the running flag, with 0 for no timer, so repeated empty values do not
// start a second timer.
void DownloadProgressBar::setProgress(std::optional<double> progress) {
    progress_ = progress;
    if (!progress_ && timer_ == 0) {
        timer_ = startTimer(kRunnerStepMs);
    } else if (progress_ && timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    update();
}

void DownloadProgressBar::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_) {
        // Counts from 0 to 59 and wraps; at 25 ms a step, one pass takes about 1.5 seconds.
        runner_ = (runner_ + 1) % kRunnerSteps;
        update();
    }
}

void DownloadProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const qreal radius = box.height() / 2;
    QPainterPath track;
    track.addRoundedRect(box, radius, radius);
    painter.fillPath(track, kBarBackground);
    // The clip keeps the running piece inside the rounded track while it is partly beyond either
    // end.
    painter.setClipPath(track);
    QRectF filled = box;
    if (progress_) {
        filled.setWidth(box.width() * std::clamp(*progress_, 0.0, 1.0));
    } else {
        // Runs in from the left edge and out at the right one.
        const double share = static_cast<double>(runner_) / kRunnerSteps;
        // The left edge goes from -0.3 of the width at step 0, through 0.35 at step 30, to about
        // 0.98 at step 59.
        filled.setLeft(box.width() * ((1 + kRunnerShare) * share - kRunnerShare));
        // Must follow setLeft, which moves the left edge alone and so changes the width.
        filled.setWidth(box.width() * kRunnerShare);
    }
    QPainterPath piece;
    piece.addRoundedRect(filled, radius, radius);
    painter.fillPath(piece, AppColors::accent);
}

UpdateDownloadDialogComponent::UpdateDownloadDialogComponent(const CheckVersionResponseData& record,
                                                             bool forced, QWidget* parent)
    : DialogCard(kRadius, kEdgeInset, parent),
      logic_(new UpdateDownloadDialogLogic(record, forced, this)) {
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    TextStyle{22, QFont::Bold, Qt::black}.applyTo(title_);
    column->addWidget(title_);
    bar_ = new DownloadProgressBar(this);
    column->addWidget(bar_);
    progress_ = new QLabel(this);
    progress_->setAlignment(Qt::AlignCenter);
    Style::s12w700(Qt::black).applyTo(progress_);
    column->addWidget(progress_);

    // Registered after the widgets exist, since the callback writes to both labels and the bar.
    bindTexts(this, [this] {
        title_->setText(translate("downloading"));
        showProgress();
    });
    UpdateDownloadDialogState& state = logic_->state;
    state.progress.listen(this, [this](double) { showProgress(); });
    state.totalKnown.listen(this, [this](bool) { showProgress(); });
    state.receivedBytes.listen(this, [this](qint64) { showProgress(); });
}

QString UpdateDownloadDialogComponent::progressText() const {
    return progress_->text();
}

void UpdateDownloadDialogComponent::showProgress() {
    const UpdateDownloadDialogState& state = logic_->state;
    const QString label = translate("currentProgress") + QStringLiteral(": ");
    if (state.totalKnown()) {
        bar_->setProgress(state.progress());
        // Rounded, not truncated: 0.57 * 100 comes out just below 57 in floating point and would
        // show as 56.
        progress_->setText(label + QString::number(std::lround(state.progress() * 100)) +
                           QLatin1Char('%'));
    } else {
        bar_->setProgress(std::nullopt);
        progress_->setText(label + QLocale().formattedDataSize(state.receivedBytes()));
    }
}

void UpdateDownloadDialogComponent::showEvent(QShowEvent* event) {
    DialogCard::showEvent(event);
    // A widget can be hidden and shown again; the flag keeps that from starting a second download.
    if (!started_) {
        started_ = true;
        logic_->downloadZip();
    }
}
