/*
 * Paints one picture centred on black and closes on a click or a key. open() creates the viewer
 * and hands it to the dialog layer, and both input handlers close it through dismiss(), which goes
 * back through that layer.
 */
#include "ui/pages/report_problem/widgets/picture_viewer.h"

#include "base/detached_task.h"
#include "ui/components/dialog_utils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

PictureViewer::PictureViewer(const QImage& image, QWidget* parent)
    : QWidget(parent), image_(image) {
    // Without a focus policy the widget could not take the focus, and the closing keys would not
    // reach it.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Picture"));
    setAccessibleDescription(QStringLiteral("Press Escape to close"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(300, 300);
}

void PictureViewer::open(const QImage& image) {
    auto* viewer = new PictureViewer(image);
    // The whole window but a narrow border of the mask, through which a click also closes it.
    if (const QWidget* window = QApplication::activeWindow()) {
        viewer->setFixedSize(window->size() - QSize(40, 40));
    }
    DialogUtils::showDialog(viewer);
}

void PictureViewer::dismiss() {
    startDetached(DialogUtils::dismissDialog(QStringLiteral("picture viewer")),
                  QStringLiteral("picture viewer"));
}

void PictureViewer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QSize shown = image_.size();
    // Only ever scaled down: in an 800 by 600 viewer, 2000 by 1000 is drawn as 800 by 400 from y =
    // 100, while 200 by 100 keeps its size.
    if (shown.width() > width() || shown.height() > height()) {
        shown = shown.scaled(size(), Qt::KeepAspectRatio);
    }
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       shown);
    painter.drawImage(target, image_);
}

void PictureViewer::mouseReleaseEvent(QMouseEvent*) {
    dismiss();
}

void PictureViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}
