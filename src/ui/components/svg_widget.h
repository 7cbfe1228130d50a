#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

class QSvgRenderer;

// One picture of the application's assets (SVG, or a bitmap), drawn at a fixed display size,
// optionally tinted and mirrored. The named constructors are the picture catalogue. Without an
// accessible name it is decoration, left out of the accessibility tree.
class SvgWidget : public QWidget {
    Q_OBJECT
public:
    // `width` or `height` may be 0: that side follows the picture's aspect ratio.
    SvgWidget(const QString& asset, qreal width, qreal height = 0, const QColor& tint = {},
              QWidget* parent = nullptr);
    ~SvgWidget() override;

    static SvgWidget* commonEyeLine();
    static SvgWidget* commonEyeOffLine();
    // Points to the end of the line: turned round while the display language is Arabic.
    static SvgWidget* commonRightArrow(qreal width = 24);
    static SvgWidget* commonLogoW60();
    static SvgWidget* logoClipOval(qreal width);
    static SvgWidget* iconImgError(qreal width);
    static SvgWidget* signInNoAvailableBg();
    static SvgWidget* forgetPasswordBg();
    static SvgWidget* settingUserIcon();
    static SvgWidget* settingAboutIcon();
    static SvgWidget* settingFeedbackIcon();
    static SvgWidget* settingLanguagesIcon();
    static SvgWidget* smartIcon(qreal width, qreal height, const QColor& tint = {});
    static SvgWidget* homeIconLogo(qreal height);
    static SvgWidget* homeConnectedBtn();
    static SvgWidget* homeUnConnectBtnBg();
    static SvgWidget* homeConnectBtnCenter();
    static SvgWidget* homeConnectPower();
    static SvgWidget* homeConnectPowerUnConnect(qreal width);
    static SvgWidget* homeRotate();
    static SvgWidget* homeRotateUnConnect();

    const QString& asset() const { return asset_; }
    QSizeF displaySize() const { return displaySize_; }
    const QColor& tint() const { return tint_; }
    bool isMirrored() const { return mirrored_; }
    bool isValidPicture() const;

    // Keeps the aspect ratio; the pulsing picture animates this.
    void setDisplayWidth(qreal width);
    // The largest width an animation gives the picture: it is drawn once at that width and
    // scaled down in the frames below it, not drawn anew in every frame.
    void setPeakDisplayWidth(qreal width);
    void setTint(const QColor& tint);
    void setMirrored(bool mirrored);
    // Draws the picture clipped to the ellipse of its box.
    void setClipOval(bool clip);

    // The picture as drawn, at `devicePixelRatio`.
    QImage toImage(qreal devicePixelRatio = 1.0) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF naturalSize() const;
    void resizeTo(qreal width, qreal height);
    void followArabicLayout();
    // The picture drawn into an image of `pixels`.
    QImage draw(const QSize& pixels, qreal devicePixelRatio) const;
    // Drawing an SVG costs far more than copying an image, and pictures are repainted on every
    // press and animation frame: the drawing is kept until the look or size changes.
    void forgetDrawn();
    QString drawingKey(const QSize& pixels, qreal ratio) const;

    QString asset_;
    std::unique_ptr<QSvgRenderer> svg_;
    QImage bitmap_;
    QSizeF displaySize_;
    QColor tint_;
    bool mirrored_ = false;
    bool clipOval_ = false;
    qreal peakWidth_ = 0;
    QImage drawn_;
};
