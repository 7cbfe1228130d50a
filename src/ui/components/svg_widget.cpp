/*
 * Loads one asset as an SVG renderer or a bitmap and shows it through two levels of kept drawings.
 * Changes of size or look only update fields and ask for a repaint; paintEvent then works out the
 * pixels needed, tries the widget's own image, next the shared table, and calls draw when neither
 * has them. The static constructors return widgets without a parent, so the caller has to give
 * each one an owner.
 */
#include "ui/components/svg_widget.h"

#include "i18n/language.h"
#include "i18n/utils.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>

namespace {
QString svgAsset(const char* file) {
    return QStringLiteral(":/svg/") + QLatin1String(file);
}
const QString logoAsset = QStringLiteral(":/images/common_logo.png");

// Drawings of each picture in each look and size, shared by every widget that shows it so: the
// home screen's buttons, pictures and all, are made anew on every state change.
QHash<QString, QImage>& sharedDrawings() {
    // Lives until the program ends. It is used only from paintEvent, which Qt runs on the GUI
    // thread, so it has no lock.
    static QHash<QString, QImage> drawings;
    return drawings;
}

}  // namespace

SvgWidget::SvgWidget(const QString& asset, qreal width, qreal height, const QColor& tint,
                     QWidget* parent)
    : QWidget(parent), asset_(asset), tint_(tint) {
    // A picture only decorates unless its owner gives it a name.
    Accessibility::describeControl(staticMetaObject, QAccessible::Graphic);
    Accessibility::setDecorative(this);
    // The file ending alone decides. For a bitmap svg_ stays null, and the other methods test that
    // to tell the two kinds apart.
    if (asset.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        svg_ = std::make_unique<QSvgRenderer>(asset);
    } else {
        bitmap_.load(asset);
    }
    setAttribute(Qt::WA_TranslucentBackground);
    // Has to follow the loading above, because a side given as 0 is worked out from the picture's
    // natural size.
    resizeTo(width, height);
}

// Defined here, where QSvgRenderer is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SvgWidget::~SvgWidget() = default;

bool SvgWidget::isValidPicture() const {
    return svg_ ? svg_->isValid() : !bitmap_.isNull();
}

QSizeF SvgWidget::naturalSize() const {
    if (svg_ && svg_->isValid()) {
        return svg_->viewBoxF().size();
    }
    // A picture that failed to load counts as 1 x 1, so resizeTo still has a ratio to divide by.
    return bitmap_.isNull() ? QSizeF(1, 1) : QSizeF(bitmap_.size());
}

// A side of 0 or less follows the other one: a 300 x 200 picture with width 150 and height 0
// becomes 150 x 100. With neither given the natural size is used; with both given the picture is
// stretched to them.
void SvgWidget::resizeTo(qreal width, qreal height) {
    const QSizeF natural = naturalSize();
    if (width <= 0 && height <= 0) {
        displaySize_ = natural;
    } else if (height <= 0) {
        displaySize_ = QSizeF(width, width * natural.height() / natural.width());
    } else if (width <= 0) {
        displaySize_ = QSizeF(height * natural.width() / natural.height(), height);
    } else {
        displaySize_ = QSizeF(width, height);
    }
    // The kept drawing is not dropped here, since paintEvent compares its pixel size and notices
    // when another is needed.
    setFixedSize(sizeHint());
    update();
}

void SvgWidget::setDisplayWidth(qreal width) {
    resizeTo(width, 0);
}

void SvgWidget::setPeakDisplayWidth(qreal width) {
    peakWidth_ = width;
    update();
}

void SvgWidget::setTint(const QColor& tint) {
    tint_ = tint;
    // A new tint leaves the pixel size and ratio as they were, and those are all paintEvent
    // compares, so the old drawing must be dropped explicitly. Mirroring and clipping need the
    // same.
    forgetDrawn();
}

void SvgWidget::setMirrored(bool mirrored) {
    mirrored_ = mirrored;
    forgetDrawn();
}

void SvgWidget::setClipOval(bool clip) {
    clipOval_ = clip;
    forgetDrawn();
}

QSize SvgWidget::sizeHint() const {
    // Rounded up so that a fractional size still fits: 22 x 18.3 takes 22 x 19.
    return QSize(qCeil(displaySize_.width()), qCeil(displaySize_.height()));
}

QImage SvgWidget::toImage(qreal devicePixelRatio) const {
    return draw((displaySize_ * devicePixelRatio).toSize(), devicePixelRatio);
}

QImage SvgWidget::draw(const QSize& pixels, qreal devicePixelRatio) const {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    if (clipOval_) {
        QPainterPath oval;
        oval.addEllipse(box);
        painter.setClipPath(oval);
    }
    if (mirrored_) {
        // Moves the origin to the right edge and then flips x: in a box 100 wide, x = 10 lands at
        // 90.
        painter.translate(box.width(), 0);
        painter.scale(-1, 1);
    }
    if (svg_) {
        svg_->render(&painter, box);
    } else {
        painter.drawImage(box, bitmap_);
    }
    if (tint_.isValid()) {
        // SourceIn keeps the alpha painted so far and replaces the colour, which turns the picture
        // into a silhouette in the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.resetTransform();
        painter.fillRect(box, tint_);
    }
    painter.end();
    // Set only after painting. Earlier, the painter would count in logical units and the box,
    // which is in pixels, would overshoot the image at ratios above 1.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void SvgWidget::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // Below its peak, an animated picture is the peak's drawing scaled down.
    const qreal scale =
        displaySize_.width() > 0 ? std::max(qreal(1), peakWidth_ / displaySize_.width()) : 1;
    // With a peak of 116, a width of 96 and ratio 1, the scale is about 1.21 and the drawing 116
    // wide. Each width up to the peak gives that same result, so one drawing serves the whole
    // animation. Beyond the peak the scale stays 1.
    const QSize pixels = (displaySize_ * scale * ratio).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio) {
        // An unknown key inserts a null image, which the next test takes as the sign to draw it.
        QImage& shared = sharedDrawings()[drawingKey(pixels, ratio)];
        if (shared.isNull()) {
            shared = draw(pixels, ratio);
        }
        // QImage shares its pixels between copies, so widgets showing the same picture hold one
        // drawing.
        drawn_ = shared;
    }
    QPainter painter(this);
    const QSizeF size = displaySize_;
    // The widget's size is rounded up, so the fraction left over is split between both sides.
    const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
    if (scale > 1) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(corner, size), drawn_);
    } else {
        painter.drawImage(corner, drawn_);
    }
}

QString SvgWidget::drawingKey(const QSize& pixels, qreal ratio) const {
    // Holds everything that draw's result depends on. A new setting that alters the drawing must
    // be added here, or widgets that differ in it would share one image.
    return asset_ + QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') +
           QString::number(pixels.height()) + QLatin1Char('|') +
           (tint_.isValid() ? tint_.name(QColor::HexArgb) : QStringLiteral("-")) +
           QLatin1Char('|') + QString::number(int(mirrored_)) + QString::number(int(clipOval_)) +
           QLatin1Char('|') + QString::number(ratio);
}

void SvgWidget::forgetDrawn() {
    drawn_ = QImage();
    update();
}

void SvgWidget::followArabicLayout() {
    setMirrored(Utils::isArLanguage());
    Language::currentLocale().listen(
        this, [this](const QLocale&) { setMirrored(Utils::isArLanguage()); });
}

SvgWidget* SvgWidget::commonEyeLine() {
    return new SvgWidget(svgAsset("common_icon_eye_line.svg"), 15, 0, AppColors::text);
}

SvgWidget* SvgWidget::commonEyeOffLine() {
    return new SvgWidget(svgAsset("common_icon_eye_off_line.svg"), 15, 0, AppColors::text);
}

SvgWidget* SvgWidget::commonRightArrow(qreal width) {
    auto* arrow = new SvgWidget(svgAsset("common_arrow_right.svg"), width);
    arrow->followArabicLayout();
    return arrow;
}

SvgWidget* SvgWidget::commonLogoW60() {
    return new SvgWidget(logoAsset, 0, 60);
}

SvgWidget* SvgWidget::logoClipOval(qreal width) {
    auto* logo = new SvgWidget(logoAsset, width);
    logo->setClipOval(true);
    return logo;
}

SvgWidget* SvgWidget::iconImgError(qreal width) {
    return new SvgWidget(svgAsset("icon_img_error.svg"), width);
}

SvgWidget* SvgWidget::signInNoAvailableBg() {
    return new SvgWidget(svgAsset("login_icon_no_available.svg"), 155);
}

SvgWidget* SvgWidget::forgetPasswordBg() {
    return new SvgWidget(svgAsset("forgot_password_bg.svg"), 150);
}

SvgWidget* SvgWidget::settingUserIcon() {
    return new SvgWidget(svgAsset("suerneme.svg"), 22);
}

SvgWidget* SvgWidget::settingAboutIcon() {
    return new SvgWidget(svgAsset("setting_icon_about_new.svg"), 22, 0, QColor(0x3D, 0x83, 0xE7));
}

SvgWidget* SvgWidget::settingFeedbackIcon() {
    return new SvgWidget(svgAsset("setting_icon_feedback_new.svg"), 22, 0,
                         QColor(0xED, 0xA1, 0x51));
}

SvgWidget* SvgWidget::settingLanguagesIcon() {
    return new SvgWidget(svgAsset("setting_icon_languages_new.svg"), 22, 0, AppColors::accent);
}

SvgWidget* SvgWidget::smartIcon(qreal width, qreal height, const QColor& tint) {
    // An invalid tint means the main text colour here, not the asset's own colours as in the
    // constructor.
    return new SvgWidget(svgAsset("home_icon_smart_2.svg"), width, height,
                         tint.isValid() ? tint : AppColors::text);
}

SvgWidget* SvgWidget::homeIconLogo(qreal height) {
    return new SvgWidget(svgAsset("home_icon_logo.svg"), 0, height);
}

SvgWidget* SvgWidget::homeConnectedBtn() {
    return new SvgWidget(svgAsset("home_bg_connected.svg"), 225);
}

SvgWidget* SvgWidget::homeUnConnectBtnBg() {
    return new SvgWidget(svgAsset("home_bg_unconnect.svg"), 225);
}

SvgWidget* SvgWidget::homeConnectBtnCenter() {
    return new SvgWidget(svgAsset("home_bg_connect_center.svg"), 124);
}

SvgWidget* SvgWidget::homeConnectPower() {
    return new SvgWidget(svgAsset("home_bg_power.svg"), 96);
}

// ShakingTextWidget passes its smallest width here and then drives the width itself.
SvgWidget* SvgWidget::homeConnectPowerUnConnect(qreal width) {
    return new SvgWidget(svgAsset("home_bg_power_unconnect.svg"), width);
}

SvgWidget* SvgWidget::homeRotate() {
    return new SvgWidget(svgAsset("home_icon_rotate.svg"), 160);
}

SvgWidget* SvgWidget::homeRotateUnConnect() {
    return new SvgWidget(svgAsset("home_icon_rotate_unconnect.svg"), 160);
}
