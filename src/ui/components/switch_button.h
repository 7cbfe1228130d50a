#pragma once

#include "ui/components/pressable.h"

// An on/off switch: a rounded track (accent green when on, grey when off) with a white knob.
// Disabled it is drawn paler and ignores taps and keys.
class SwitchButton : public Pressable {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The owner decides whether a tap changes the value (it follows its state).
    void nextCheckState() override {}
};
