#pragma once

#include "ui/components/app_colors.h"

#include <QWidget>

class QVBoxLayout;

// Rows one below the other with a thin line between each two. The lines are painted, not made
// of widgets, so that they stay out of the accessibility tree.
class DividedColumn : public QWidget {
    Q_OBJECT
public:
    explicit DividedColumn(const QColor& lineColor = AppColors::inputBorder,
                           QWidget* parent = nullptr);

    // Takes ownership of `row`.
    void addRow(QWidget* row);
    // Where the lines begin, counted from the start of the line (mirrored right to left).
    void setLineIndent(int indent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
    QColor lineColor_;
    int lineIndent_ = 0;
};
