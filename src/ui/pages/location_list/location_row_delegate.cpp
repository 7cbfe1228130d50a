/*
 * Paints the cells of the location list directly, without a widget per row. `paint` picks one of
 * three painters by the cell's place in the tree and puts the focus ring on top. Positions are
 * worked out for a left-to-right row and passed through `visual`, which mirrors them for
 * right-to-left languages. Texts, ticks and favourites come from the model with each call; the
 * only thing kept between calls is the rendered smart picture.
 */
#include "ui/pages/location_list/location_row_delegate.h"

#include "ui/components/app_colors.h"
#include "ui/components/focus_ring.h"
#include "ui/components/location_icon.h"
#include "ui/components/select_mark.h"
#include "ui/components/style.h"
#include "ui/components/svg_widget.h"
#include "ui/pages/location_list/location_list_model.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>

namespace {

constexpr int kMargin = 16;
constexpr int kGap = 12;
const QColor heartRed(0xF4, 0x43, 0x36);

// `logical` laid out for a left-to-right row, turned round for a right-to-left one.
QRectF visual(const QStyleOptionViewItem& option, const QRectF& logical) {
    const QRectF row = option.rect;
    if (option.direction != Qt::RightToLeft) {
        return logical;
    }
    // Mirrors the box inside the row: in a row from 0 to 300, a box from 16 to 51 moves to 249 to
    // 284, again 16 from the starting edge. Only the position changes; what is drawn inside is not
    // flipped.
    return {row.left() + row.right() - logical.right(), logical.top(), logical.width(),
            logical.height()};
}

QRectF centredSquare(const QRectF& around, qreal side) {
    return {around.center().x() - side / 2, around.center().y() - side / 2, side, side};
}

void paintRowFocusRing(QPainter& painter, const QStyleOptionViewItem& option) {
    // Focus belongs to a cell, so the ring surrounds either the location or its heart, not the
    // whole row.
    if ((option.state & QStyle::State_HasFocus) && option.widget && showsFocusRing(option.widget)) {
        drawFocusRing(painter, option.rect, 0, Decoration::allCorners, option.direction);
    }
}

// The corners are fractions of the box, so the heart scales with it. The outline starts at the
// lower tip, goes up the left side, meets the notch at the top middle and returns down the right.
// In a box of 18 the tip lies at 9 across and 16.2 down.
QPainterPath heartPath(const QRectF& box) {
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    QPainterPath heart;
    heart.moveTo(at(0.5, 0.9));
    heart.cubicTo(at(0.1, 0.62), at(0.0, 0.4), at(0.08, 0.24));
    heart.cubicTo(at(0.18, 0.04), at(0.42, 0.04), at(0.5, 0.24));
    heart.cubicTo(at(0.58, 0.04), at(0.82, 0.04), at(0.92, 0.24));
    heart.cubicTo(at(1.0, 0.4), at(0.9, 0.62), at(0.5, 0.9));
    heart.closeSubpath();
    return heart;
}

}  // namespace

// The location column asks for no width because the header stretches it. The height must stay the
// same for every row, as the view measures only one.
QSize LocationRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    return {index.column() == LocationListModel::favoriteColumn ? kHeartColumnWidth : 0,
            kRowHeight};
}

void LocationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Headers are the rows without a parent, so this test comes before the column is looked at.
    if (!index.parent().isValid()) {
        paintHeader(*painter, option, index);
    } else if (index.column() == LocationListModel::locationColumn) {
        paintLocation(*painter, option, index);
    } else {
        paintHeart(*painter, option, index);
    }
    // Drawn last, since each of the painters above begins by filling the whole cell and would
    // cover it.
    paintRowFocusRing(*painter, option);
    painter->restore();
}

void LocationRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const QRectF row = option.rect;
    painter.fillRect(row, AppColors::pageBackground);
    // In a row from 0 to 300 the arrow's slot runs from 264 to 284, and the 12 pixel square
    // centred in it from 268 to 280. The title below runs from 16 to 252, which leaves 12 before
    // the slot.
    const QRectF arrowBox = visual(
        option, centredSquare(QRectF(row.right() - kMargin - 20, row.top(), 20, row.height()), 12));
    const QRectF titleBox = visual(option, QRectF(row.left() + kMargin, row.top(),
                                                  row.width() - 2 * kMargin - 32, row.height()));
    const TextStyle title = Style::s16w700(AppColors::text);
    painter.setFont(title.font());
    painter.setPen(title.color);
    painter.drawText(
        titleBox, int(QStyle::visualAlignment(option.direction, Qt::AlignLeft)) | Qt::AlignVCenter,
        index.data(Qt::DisplayRole).toString());

    // Open: pointing down; closed: pointing to the end of the line.
    const bool open = option.state & QStyle::State_Open;
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    QPainterPath arrow;
    const QPointF c = arrowBox.center();
    // Half the arrow's side, here 6: the open arrow runs through (-6, -3), (0, 3) and (6, -3)
    // around the centre.
    const qreal h = arrowBox.width() / 2;
    if (open) {
        arrow.moveTo(c + QPointF(-h, -h / 2));
        arrow.lineTo(c + QPointF(0, h / 2));
        arrow.lineTo(c + QPointF(h, -h / 2));
    } else {
        // The box is already mirrored, but the shape is not, so its direction is turned here. Left
        // to right, the points are (-3, -6), (3, 0) and (-3, 6); otherwise the horizontal signs
        // swap.
        const qreal end = rightToLeft ? -1 : 1;
        arrow.moveTo(c + QPointF(-end * h / 2, -h));
        arrow.lineTo(c + QPointF(end * h / 2, 0));
        arrow.lineTo(c + QPointF(-end * h / 2, h));
    }
    painter.setPen(
        QPen(AppColors::secondaryText, 1.75, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}

void LocationRowDelegate::paintLocation(QPainter& painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const QRectF row = option.rect;
    painter.fillRect(row, Qt::white);
    // The cast is unchecked: the view must show a LocationListModel directly, with no proxy model
    // in between.
    const auto* model = static_cast<const LocationListModel*>(index.model());
    const DropOffPointsResponseArray* location = model->location(index);
    // The row stays a plain white band when the model has no location for the index.
    if (!location) {
        return;
    }
    const QRectF iconBox = visual(
        option,
        QRectF(row.left() + kMargin, row.center().y() - kIconSize / 2.0, kIconSize, kIconSize));
    const QRectF markBox = visual(
        option, QRectF(row.right() - SelectMark::kSize, row.center().y() - SelectMark::kSize / 2.0,
                       SelectMark::kSize, SelectMark::kSize));
    // 16 margin, 35 icon and 12 gap put the text 63 pixels from the row's start; it ends one gap
    // before the tick mark.
    const qreal textStart = row.left() + kMargin + kIconSize + kGap;
    const QRectF textBox =
        visual(option, QRectF(textStart, row.top(),
                              row.right() - SelectMark::kSize - kGap - textStart, row.height()));

    if (location->isSmartEntry) {
        painter.drawImage(iconBox, smartPicture(painter.device()->devicePixelRatioF()));
    } else {
        LocationIcon::paint(painter, iconBox, *location);
    }
    const TextStyle text = Style::s14w400();
    painter.setFont(text.font());
    painter.setPen(text.color);
    // Shortened by hand, because `drawText` would not add an ellipsis to a name wider than the
    // box.
    const QString label = painter.fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, int(textBox.width()));
    painter.drawText(
        textBox, int(QStyle::visualAlignment(option.direction, Qt::AlignLeft)) | Qt::AlignVCenter,
        label);
    SelectMark::paint(painter, markBox, index.data(LocationListModel::isSelectedRole).toBool());
}

void LocationRowDelegate::paintHeart(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    painter.fillRect(option.rect, Qt::white);
    // Centred and symmetrical, so unlike the other parts it needs no mirroring.
    const QPainterPath heart = heartPath(centredSquare(option.rect, kHeartSize));
    if (index.data(LocationListModel::isFavoriteRole).toBool()) {
        painter.fillPath(heart, heartRed);
    } else {
        painter.strokePath(heart,
                           QPen(AppColors::hint, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

const QImage& LocationRowDelegate::smartPicture(qreal devicePixelRatio) const {
    // Rendered once and reused for later paints. A different pixel ratio, as after a move to
    // another screen, renders it afresh so that it stays sharp.
    if (smartPicture_.isNull() || smartPicture_.devicePixelRatio() != devicePixelRatio) {
        // The widget serves only to render the image and has no parent, so the pointer deletes it
        // at the end of the block.
        const std::unique_ptr<SvgWidget> picture(
            SvgWidget::smartIcon(kIconSize, kIconSize, AppColors::accent));
        smartPicture_ = picture->toImage(devicePixelRatio);
        // Gives the image its logical size when drawn, and is the value the check above compares
        // next time.
        smartPicture_.setDevicePixelRatio(devicePixelRatio);
    }
    return smartPicture_;
}
