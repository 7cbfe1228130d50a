#pragma once

#include <QImage>
#include <QStyledItemDelegate>

// Draws the rows of the location list: a panel's header with its title and open/closed arrow,
// a location (flag, name, tick mark) and its favourite heart. Rows show no hover or highlight
// colour; the row with the keyboard focus gets the focus ring.
class LocationRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    static constexpr int kIconSize = 35;
    static constexpr int kHeartSize = 18;
    static constexpr int kHeartColumnWidth = 48;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                     const QModelIndex& index) const;
    void paintLocation(QPainter& painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    void paintHeart(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    const QImage& smartPicture(qreal devicePixelRatio) const;

    mutable QImage smartPicture_;
};
