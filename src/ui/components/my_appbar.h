#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class AppBarBack;

// A screen's title bar: the back arrow at the start, the title in the middle and optional
// actions at the end, on the page background.
class MyAppbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    // Takes ownership of `actions`. Without `onBackClick` the arrow goes back one screen.
    explicit MyAppbar(const QString& title, QList<QWidget*> actions = {},
                      std::function<void()> onBackClick = {}, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    AppBarBack* backButton() const { return back_; }

private:
    AppBarBack* back_;
    QLabel* title_;
};
