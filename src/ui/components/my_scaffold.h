#pragma once

#include <QColor>
#include <QWidget>

class MyAppbar;

// The frame of a screen: the title bar on top and the body below it, on the page background.
class MyScaffold : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `body` and `appBar`; either may be null.
    explicit MyScaffold(QWidget* body, MyAppbar* appBar = nullptr,
                        const QColor& backgroundColor = {}, QWidget* parent = nullptr);

    // Makes a scaffold of `body` under an untitled app bar the whole of `page`; the app bar is
    // returned for the screen to set its title.
    static MyAppbar* fill(QWidget* page, QWidget* body, const QColor& backgroundColor = {});

    MyAppbar* appBar() const { return appBar_; }
    QWidget* body() const { return body_; }

private:
    MyAppbar* appBar_;
    QWidget* body_;
};
