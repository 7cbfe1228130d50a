/*
 * Sets up a flat, frameless tree view and turns clicks and activation keys into the one signal
 * `triggered`. The view changes no tick or favourite itself; whoever receives the signal decides
 * what it means.
 */
#include "ui/pages/location_list/location_list_view.h"

#include "ui/components/app_colors.h"
#include "ui/pages/location_list/location_row_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>

LocationListView::LocationListView(QWidget* parent) : QTreeView(parent) {
    // A view does not own its delegate, so the parent given here is what deletes it.
    setItemDelegate(new LocationRowDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Lets the view measure one row for all; it holds because the delegate gives every row the
    // same height.
    setUniformRowHeights(true);
    setAnimated(true);
    // Headers are toggled through `triggered`; expanding on a double click as well would toggle
    // them once more.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette background = palette();
    background.setColor(QPalette::Base, AppColors::pageBackground);
    background.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(background);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    connect(this, &QAbstractItemView::clicked, this, &LocationListView::triggered);
}

void LocationListView::setBottomSpace(int pixels) {
    setViewportMargins(0, 0, 0, pixels);
}

void LocationListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Enter:
        case Qt::Key_Return:
            if (currentIndex().isValid()) {
                emit triggered(currentIndex());
            }
            // Accepted even without a current cell, so these keys reach neither the base view nor
            // a parent widget.
            event->accept();
            return;
        default:
            QTreeView::keyPressEvent(event);
    }
}
