#include "ui/pages/report_problem/widgets/network_picture.h"

#include "ui/components/focus_ring.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/report_problem/widgets/picture_cache.h"
#include "ui/pages/report_problem/widgets/picture_viewer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

NetworkPicture::NetworkPicture(const QString& url, QWidget* parent)
    : QAbstractButton(parent), url_(url) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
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
    if (auto known = PictureCache::instance().cached(url_)) {
        display(*known);
    } else {
        QCoro::connect(load(), this, [] {});
    }
}

QCoro::Task<void> NetworkPicture::load() {
    QPointer<NetworkPicture> self(this);
    auto loading = PictureCache::instance().picture(url_);
    const QImage image = co_await loading;
    if (self && !image.isNull()) {
        display(image);
    }
}

void NetworkPicture::display(const QImage& image) {
    image_ = image;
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
    if (showsFocusRing(this)) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
