#pragma once

#include "ui/components/dialog_card.h"

class QLabel;
class UpdateDownloadDialogLogic;
struct CheckVersionResponseData;

// The bar of the download: the share done in accent green on grey, or, while the total size is
// unknown, a piece that runs along the bar.
class DownloadProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit DownloadProgressBar(QWidget* parent = nullptr);

    // From 0 to 1; empty while the total is unknown.
    void setProgress(std::optional<double> progress);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    std::optional<double> progress_ = 0.0;
    int runner_ = 0;
    int timer_ = 0;
};

// The dialog that shows the download of an update. It owns its controller, which starts the
// download once the dialog shows and goes away with it.
class UpdateDownloadDialogComponent : public DialogCard {
    Q_OBJECT
public:
    UpdateDownloadDialogComponent(const CheckVersionResponseData& record, bool forced,
                                  QWidget* parent = nullptr);

    UpdateDownloadDialogLogic& logic() const { return *logic_; }
    QString progressText() const;
    DownloadProgressBar* bar() const { return bar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showProgress();

    UpdateDownloadDialogLogic* logic_;
    QLabel* title_;
    DownloadProgressBar* bar_;
    QLabel* progress_;
    bool started_ = false;
};
