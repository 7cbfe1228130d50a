#pragma once

#include <QList>
#include <QWidget>

class MainTabButton;

// The main page's tab list along the bottom. It is one stop of the Tab key, on the selected tab;
// the arrow keys (mirrored right to left), Home and End move to another tab and open it.
class MainTabBar : public QWidget {
    Q_OBJECT
public:
    explicit MainTabBar(QWidget* parent = nullptr);

    MainTabButton* addTab(const QString& iconAsset);
    MainTabButton* tab(int index) const { return tabs_.value(index); }
    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const { return current_; }
    // Marks the tab as the selected one; it alone is reached with Tab.
    void setCurrentIndex(int index);

signals:
    // The user chose the tab: clicked, pressed, or reached with the arrow keys.
    void tabChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<MainTabButton*> tabs_;
    int current_ = -1;
};
