/*
 * Holds up to four picture paths and shows them as a row of square tiles, followed by an add tile
 * while there is room. The path list is the only state that counts: add(), remove() and clear()
 * change it, and rebuild() then throws away the tiles, makes new ones and emits imagesChanged().
 * Tiles are therefore short-lived, and a pointer to one, including addTile(), holds only until the
 * next rebuild. Choosing pictures runs as a coroutine that ends in add().
 */
#include "ui/pages/report_problem/widgets/nine_image_view.h"

#include "base/detached_task.h"
#include "i18n/messages.h"
#include "platform/client_manager.h"
#include "ui/components/focus_ring.h"
#include "ui/components/icon_button.h"
#include "ui/components/pressable.h"
#include "ui/components/svg_widget.h"
#include "ui/components/toast_utils.h"
#include "ui/pages/report_problem/widgets/picture_viewer.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kSpacing = 8;

// A chosen picture, scaled to fill its tile.
class PictureTile : public Pressable {
public:
    PictureTile(const QString& path, int size) {
        // The full picture is kept beside the preview because the viewer opened by a click shows
        // it at its own resolution.
        image_ = QImage(path);
        setFixedSize(size, size);
        // Scaled once to fill the tile; the original may be large.
        preview_ =
            image_.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QFileInfo(path).fileName());
        setToolTip(accessibleName());
        connect(this, &QAbstractButton::clicked, this, [this] { PictureViewer::open(image_); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The preview covers the tile and overhangs in one direction, so its middle is cut out. A
        // 400 by 200 picture in a 72 tile is scaled to 144 by 72, and the source starts at x = 36.
        const QRect source(
            QPoint((preview_.width() - width()) / 2, (preview_.height() - height()) / 2), size());
        painter.drawImage(rect(), preview_, source);
        paintFocusRing(painter, this, rect());
    }

private:
    QImage image_;
    QImage preview_;
};

// The grey-bordered tile with a plus that adds pictures.
class AddTile : public Pressable {
public:
    explicit AddTile(int size) {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Add pictures"));
        setToolTip(accessibleName());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0xE4, 0xE4, 0xE4), 1));
        // A one-pixel outline reaches one pixel past the rectangle's right and bottom, so the
        // rectangle is shrunk to keep those edges inside the tile.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(QPen(QColor(0xAA, 0xAA, 0xAA), 2));
        const QPoint centre = rect().center();
        // Each arm is a sixth of the tile, so a 72 tile gets a plus 24 across.
        const int arm = width() / 6;
        painter.drawLine(centre - QPoint(arm, 0), centre + QPoint(arm, 0));
        painter.drawLine(centre - QPoint(0, arm), centre + QPoint(0, arm));
        paintFocusRing(painter, this, rect());
    }
};

// Goes by what the image reader reports and does not decode the whole picture.
bool isUsablePicture(const QString& path) {
    QImageReader reader(path);
    const QByteArray format = reader.format();
    return (format == "png" || format == "jpeg") && reader.canRead();
}

}  // namespace

// Four tiles and the three gaps between them share the width, rounded down: 315 gives (315 - 24) /
// 4 = 72.
NineImageView::NineImageView(int width, QWidget* parent)
    : QWidget(parent), tileSize_((width - kSpacing * (kMaxImages - 1)) / kMaxImages) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(kSpacing);
    grid_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setFixedWidth(width);
    rebuild();
}

// An already empty view is left alone, so imagesChanged() is not emitted for it.
void NineImageView::clear() {
    if (!images_.isEmpty()) {
        images_.clear();
        rebuild();
    }
}

QCoro::Task<void> NineImageView::choose() {
    if (!ClientManager::client) {
        co_return;
    }
    // The view may be destroyed while the chooser is open; the guarded pointer then turns null and
    // the files are dropped.
    QPointer<NineImageView> self(this);
    auto picking = ClientManager::client->pickMultiImage();
    const QStringList files = co_await picking;
    if (self) {
        add(files);
    }
}

void NineImageView::add(const QStringList& files) {
    if (files.isEmpty()) {
        return;
    }
    // Room is counted against everything chosen, before unusable files are sorted out: with three
    // pictures held, two files are refused even if one of them could not be read.
    const int room = kMaxImages - images_.size();
    if (files.size() > room) {
        ToastUtils::show(QStringLiteral("选择失败，最多能选择") + QString::number(room) +
                         QStringLiteral("张图片"));
        return;
    }
    QStringList unusable;
    for (const QString& file : files) {
        if (isUsablePicture(file)) {
            images_ << file;
        } else {
            unusable << QFileInfo(file).fileName();
        }
    }
    if (!unusable.isEmpty()) {
        ToastUtils::show(translateArgs("pictureUnusable", {unusable.join(QStringLiteral(", "))}));
    }
    // Runs even when every file was unusable, so imagesChanged() does not prove that the list
    // differs.
    rebuild();
}

void NineImageView::remove(int index) {
    // The index comes from a tile through a queued call, and the list may have been cleared in
    // between; an index out of range does nothing.
    if (index >= 0 && index < images_.size()) {
        images_.removeAt(index);
        rebuild();
    }
}

void NineImageView::rebuild() {
    // Deleting a layout item does not delete its widget, so both are deleted. takeAt() gives null
    // once the grid is empty, which ends the loop.
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < images_.size(); ++i) {
        auto* tile = new PictureTile(images_[i], tileSize_);
        // A child of the tile and outside the grid, so it sits on top of the picture and is
        // deleted with the tile.
        auto* close = new IconButton(
            QStringLiteral("Remove ") + QFileInfo(images_[i]).fileName(),
            {new SvgWidget(QStringLiteral(":/svg/common_icon_close.svg"), 14)}, tile);
        close->setFixedSize(22, 22);
        // The tile goes with the rebuild: remove after the click has finished with it.
        connect(close, &QAbstractButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this, [this, i] { remove(i); }, Qt::QueuedConnection);
        });
        // Top right corner: in a 72 tile the 22 wide button starts at x = 50.
        close->move(tile->width() - close->width(), 0);
        grid_->addWidget(tile, i / kMaxImages, i % kMaxImages);
    }
    // The old add tile was deleted above; with four pictures no new one is made and the pointer
    // stays null.
    addTile_ = nullptr;
    if (images_.size() < kMaxImages) {
        auto* add = new AddTile(tileSize_);
        connect(add, &QAbstractButton::clicked, this,
                [this] { startDetached(choose(), QStringLiteral("picture choice")); });
        grid_->addWidget(add, images_.size() / kMaxImages, images_.size() % kMaxImages);
        addTile_ = add;
    }
    emit imagesChanged();
}
