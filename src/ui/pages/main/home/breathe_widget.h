#pragma once

#include <QWidget>

class QVariantAnimation;
class SvgWidget;

// The breathing ring of the connecting button: the connected background, scaled from 1.0 to 1.1
// in a second and back, for as long as it shows. Hidden, it stops.
class BreatheWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxScale = 1.1;
    static constexpr int kBreathMs = 1000;

    explicit BreatheWidget(QWidget* parent = nullptr);

    SvgWidget* picture() const { return picture_; }
    bool isBreathing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    SvgWidget* picture_;
    qreal baseWidth_;
    QVariantAnimation* breath_;
};
