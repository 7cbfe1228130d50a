#pragma once

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};
