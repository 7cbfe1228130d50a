#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>

// The main button: a filled rounded box with its text (and an optional picture after it).
// Without an action it is disabled and grey. Taps less than a second after the previous tap
// are ignored, and each ignored tap restarts that second.
class RoundedCornersButton : public QAbstractButton {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;  // milliseconds

    explicit RoundedCornersButton(const QString& text, std::function<void()> onPressed = {},
                                  QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setColor(const QColor& color);
    void setBorderColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setTextSize(int pixels);
    void setFontWeight(QFont::Weight weight);
    void setHeight(int height);
    void setMinWidth(int width);
    // Stands after the text; the button takes ownership.
    void setIconRight(QWidget* icon);
    // The time source of the tap rule.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The fill as drawn now: the given colour, or grey while disabled.
    QColor fillColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tapped();
    QFont textFont() const;
    void placeIcon();

    std::function<void()> onPressed_;
    QColor color_;
    QColor borderColor_ = Qt::transparent;
    QColor textColor_ = Qt::white;
    int textSize_ = 14;
    QFont::Weight fontWeight_ = QFont::DemiBold;
    int height_ = 40;
    int minWidth_ = 0;
    QPointer<QWidget> iconRight_;
    Clock clock_;
    qint64 lastTap_ = 0;
};
