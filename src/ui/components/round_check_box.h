#pragma once

#include "ui/components/pressable.h"

// A round check box: a grey ring, or a green disc with a white tick while checked. Its screen
// decides the checked state (a tap only reports it through `clicked`).
class RoundCheckBox : public Pressable {
    Q_OBJECT
public:
    explicit RoundCheckBox(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize + 8, kSize + 8}; }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSize = 18;
};
