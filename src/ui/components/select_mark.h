#pragma once

#include <QWidget>

class QPainter;

// The mark at the end of a choice row: an accent-green circle with a check mark when chosen,
// an empty grey circle otherwise.
class SelectMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 20;

    explicit SelectMark(bool selected = false, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {kSize, kSize}; }

    // Draws the mark into `box`; lists draw their rows with it.
    static void paint(QPainter& painter, const QRectF& box, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};
