/*
 * Paints a location's round picture, either as a widget or through the static paint() on a painter
 * of the caller's. Both ask the shared picture cache at paint time; the first request for an
 * address starts its download, and the fallback is drawn until a picture is there. The widget
 * repaints itself when the cache reports its address, while callers of the static paint() have to
 * arrange their own repaint.
 */
#include "ui/components/location_icon.h"

#include "config/app_config.h"
#include "ui/components/accessibility.h"
#include "ui/components/app_colors.h"
#include "ui/components/network_picture_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {

QString iconUrlOf(const DropOffPointsResponseArray& location) {
    return location.iconUrl.value_or(QString());
}

QSvgRenderer& fallbackPicture() {
    // Created at first use and shared by all icons, so the SVG is parsed once.
    static QSvgRenderer renderer(QStringLiteral(":/svg/icon_img_error.svg"));
    return renderer;
}

// The part of `image` that fills a square when scaled: its centre.
QRectF centreSquare(const QImage& image) {
    // Cropping to the shorter side avoids distortion: an image of 60 by 40 gives a square of 40
    // starting at x 10, y 0.
    const qreal side = std::min(image.width(), image.height());
    return {(image.width() - side) / 2, (image.height() - side) / 2, side, side};
}

}  // namespace

LocationIcon::LocationIcon(const DropOffPointsResponseArray& location, int size, QWidget* parent)
    : QWidget(parent), location_(location), size_(size) {
    setFixedSize(size, size);
    // The location's name stands beside the flag wherever it is shown.
    Accessibility::setDecorative(this);
    connect(&NetworkPictureCache::instance(), &NetworkPictureCache::pictureChanged, this,
            [this](const QString& url) {
                // The signal is sent for every address in the cache. Comparing with the current
                // location also ignores a late download for one that setLocation() has replaced.
                if (url == iconUrlOf(location_)) {
                    update();
                }
            });
}

void LocationIcon::setLocation(const DropOffPointsResponseArray& location) {
    location_ = location;
    update();
}

bool LocationIcon::showsFlag() const {
    // This is more than a query: asking for a picture not yet requested starts its download.
    return !NetworkPictureCache::instance().picture(iconUrlOf(location_)).isNull();
}

void LocationIcon::paint(QPainter& painter, const QRectF& box,
                         const DropOffPointsResponseArray& location) {
    // The painter may belong to a list that goes on drawing with it, so clip, pen, brush and hints
    // are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    painter.setClipPath(circle);
    const QImage flag = NetworkPictureCache::instance().picture(iconUrlOf(location));
    if (!flag.isNull()) {
        painter.drawImage(box, flag, centreSquare(flag));
    } else {
        fallbackPicture().render(&painter, box);
    }
    // The ring runs along the edge of the clip circle, so the clip is lifted before drawing it.
    painter.setClipping(false);
    if (location.routerName != AppConfig::instance().environment.smartRouterName) {
        painter.setPen(QPen(AppColors::inputBorder, 1));
        painter.setBrush(Qt::NoBrush);
        // A stroke lies half on each side of its path; moving the path in by half a pixel keeps
        // the 1-pixel ring inside `box`.
        painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

void LocationIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), location_);
}
