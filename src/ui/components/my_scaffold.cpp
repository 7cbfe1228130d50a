/*
 * Stacks a title bar and a body without a gap between them on a filled background.
 */
#include "ui/components/my_scaffold.h"

#include "ui/components/app_colors.h"
#include "ui/components/my_appbar.h"

#include <QVBoxLayout>

MyScaffold::MyScaffold(QWidget* body, MyAppbar* appBar, const QColor& backgroundColor,
                       QWidget* parent)
    : QWidget(parent), appBar_(appBar), body_(body) {
    setAutoFillBackground(true);
    QPalette background = palette();
    // A default-constructed QColor is invalid, which here stands for the usual page background.
    background.setColor(QPalette::Window,
                        backgroundColor.isValid() ? backgroundColor : AppColors::pageBackground);
    setPalette(background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (appBar) {
        layout->addWidget(appBar);
    }
    if (body) {
        layout->addWidget(body, 1);
    } else {
        // With no body, the stretch takes the free height and holds the bar at the top.
        layout->addStretch(1);
    }
}

MyAppbar* MyScaffold::fill(QWidget* page, QWidget* body, const QColor& backgroundColor) {
    auto* appBar = new MyAppbar(QString());
    // `page` must not have a layout yet, since a widget accepts only one. The scaffold and the bar
    // are created without a parent and get theirs when the layouts take them in.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MyScaffold(body, appBar, backgroundColor));
    return appBar;
}
