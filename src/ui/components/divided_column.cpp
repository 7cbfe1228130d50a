/*
 * Stacks rows and paints the lines into the gaps that the layout leaves between them, so the
 * layout spacing and the painted height must stay equal.
 */
#include "ui/components/divided_column.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kLine = 1;
}  // namespace

DividedColumn::DividedColumn(const QColor& lineColor, QWidget* parent)
    : QWidget(parent), rows_(new QVBoxLayout(this)), lineColor_(lineColor) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(kLine);
}

void DividedColumn::addRow(QWidget* row) {
    rows_->addWidget(row);
}

void DividedColumn::setLineIndent(int indent) {
    lineIndent_ = indent;
    update();
}

void DividedColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QWidget* above = nullptr;
    for (int i = 0; i < rows_->count(); ++i) {
        const QWidget* row = rows_->itemAt(i)->widget();
        // A hidden row takes no space in the layout, so it must not count as a neighbour that
        // needs a line.
        if (!row || row->isHidden()) {
            continue;
        }
        if (above) {
            // With width 300 and indent 66 the line covers 66 to 300, or 0 to 234 right to left.
            const int start = layoutDirection() == Qt::RightToLeft ? 0 : lineIndent_;
            painter.fillRect(QRect(start, row->y() - kLine, width() - lineIndent_, kLine),
                             lineColor_);
        }
        above = row;
    }
}
