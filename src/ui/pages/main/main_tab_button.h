#pragma once

#include <QAbstractButton>

class SvgWidget;

// One tab of the main page's tab bar: its picture with the label below, green when selected.
// Screen readers hear a page tab, selected or not. The arrow keys belong to the tab bar.
class MainTabButton : public QAbstractButton {
    Q_OBJECT
public:
    MainTabButton(const QString& iconAsset, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setLabel(const QString& label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor color() const;

    SvgWidget* icon_;
    bool selected_ = false;
};
