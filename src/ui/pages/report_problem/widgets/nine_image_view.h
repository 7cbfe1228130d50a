#pragma once

#include <qcoro/qcorotask.h>
#include <QStringList>
#include <QWidget>

class QGridLayout;

// The chosen pictures of a report or reply, four to a row and at most four: each tile shows its
// picture with a small close button that removes it, and a tap opens it over the window. While
// there is room an add tile follows, which opens the system's picture chooser.
class NineImageView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxImages = 4;

    explicit NineImageView(int width, QWidget* parent = nullptr);

    const QStringList& images() const { return images_; }
    void clear();
    // Asks the platform client for pictures and adds them (see add).
    QCoro::Task<void> choose();
    // More than the grid can still take: the toast with the number left, and none is added.
    // Files that are not readable JPEG or PNG pictures are left out with a toast naming them.
    void add(const QStringList& files);
    void remove(int index);
    QWidget* addTile() const { return addTile_; }

signals:
    void imagesChanged();

private:
    void rebuild();

    int tileSize_;
    QStringList images_;
    QGridLayout* grid_;
    QWidget* addTile_ = nullptr;
};
