#pragma once

#include <QWidget>

class QTimer;
class QVariantAnimation;
class SvgWidget;

// The pulsing power picture of the connect button: it grows from 96 to 116 wide in 500 ms and
// back, over and over; every 2 s it holds still where it is for 2 s.
class ShakingTextWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 96;
    static constexpr int kMaxWidth = 116;
    static constexpr int kSwingMs = 500;
    static constexpr int kPhaseMs = 2000;

    explicit ShakingTextWidget(QWidget* parent = nullptr);

    SvgWidget* picture() const { return picture_; }
    bool isPulsing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void togglePhase();

    SvgWidget* picture_;
    QVariantAnimation* pulse_;
    QTimer* phase_;
};
