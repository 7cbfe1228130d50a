#pragma once

#include <QImage>
#include <QWidget>

// A picture over the whole window, as large as fits. A click, Escape or Return closes it.
class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(const QImage& image, QWidget* parent = nullptr);

    // Shows `image` in the application's dialog layer.
    static void open(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dismiss();
    QImage image_;
};
