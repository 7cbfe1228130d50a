/*
 * Shows a picture by its address, with the error picture in its place until the cache delivers an
 * image. The constructor and the cache's change signal both lead to display(), which swaps the
 * error picture for the image and resizes the widget. A non-null image_ is what counts as loaded,
 * for painting, for clicks and for ignoring later signals.
 */
#include "ui/pages/report_problem/widgets/network_picture.h"

#include "ui/components/focus_ring.h"
#include "ui/components/network_picture_cache.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/report_problem/widgets/picture_viewer.h"

#include <QHBoxLayout>
#include <QPainter>

NetworkPicture::NetworkPicture(const QString& url, QWidget* parent) : Pressable(parent), url_(url) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Picture"));
    setToolTip(accessibleName());
    fallback_ = SvgWidget::iconImgError(kFallbackWidth);
    fallback_->setClipOval(true);
    fallback_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fallback_, 0, Qt::AlignCenter);
    shown_ = fallback_->sizeHint();
    setFixedSize(shown_);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isLoaded()) {
            PictureViewer::open(image_);
        }
    });
    NetworkPictureCache& cache = NetworkPictureCache::instance();
    // The cache signals for any address, so others are filtered out here.
    connect(&cache, &NetworkPictureCache::pictureChanged, this, [this](const QString& url) {
        if (url == url_ && !isLoaded()) {
            display(NetworkPictureCache::instance().picture(url_));
        }
    });
    // Asked after connecting, so no later change is missed. An image already at hand emits
    // loaded() inside the constructor, before a creator can connect; isLoaded() tells.
    display(cache.picture(url_));
}

void NetworkPicture::display(const QImage& image) {
    if (image.isNull()) {
        return;  // still loading, or broken: the error picture stays
    }
    image_ = image;
    // The height bound is large enough that the width decides: 600 by 900 becomes 200 by 300.
    // Narrower pictures keep their size.
    shown_ = image.width() > kMaxWidth ? image.size().scaled(kMaxWidth, 100000, Qt::KeepAspectRatio)
                                       : image.size();
    fallback_->hide();
    setFixedSize(shown_);
    update();
    emit loaded();
}

QSize NetworkPicture::sizeHint() const {
    return shown_;
}

void NetworkPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isLoaded()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }
    paintFocusRing(painter, this, rect());
}
