#pragma once

#include <QTreeView>

// The scrolling list of the location list screen. Space, Enter and Return act on the focused
// cell as a click does; Left and Right move between a location and its heart, or close and
// open a panel on its header.
class LocationListView : public QTreeView {
    Q_OBJECT
public:
    explicit LocationListView(QWidget* parent = nullptr);

    // Keeps `pixels` at the bottom free of rows, for the button that floats there.
    void setBottomSpace(int pixels);

signals:
    // A click or a key acted on `index`.
    void triggered(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
