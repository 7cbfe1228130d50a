/*
 * Lays out a title bar of fixed height by placing the back arrow, the title and the actions in one
 * and the same grid cell, each with its own alignment. Leading and trailing follow the layout
 * direction, so the two ends change places in right-to-left languages.
 */
#include "ui/components/my_appbar.h"

#include "ui/components/app_bar_back.h"
#include "ui/components/app_colors.h"
#include "ui/components/style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

MyAppbar::MyAppbar(const QString& title, QList<QWidget*> actions, std::function<void()> onBackClick,
                   QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    // A plain widget does not fill its background unless told to; the fill takes the palette's
    // Window colour set below.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(background);

    // The title is centred on the whole bar, whatever the widths of the two ends.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 8, 0);
    back_ = new AppBarBack(std::move(onBackClick), this);
    grid->addWidget(back_, 0, 0, Qt::AlignLeading | Qt::AlignVCenter);

    title_ = new QLabel(title, this);
    Style::s18w700().applyTo(title_);
    title_->setAlignment(Qt::AlignCenter);
    grid->addWidget(title_, 0, 0, Qt::AlignCenter);

    auto* end = new QHBoxLayout;
    end->setSpacing(8);
    for (QWidget* action : actions) {
        end->addWidget(action);
    }
    // Joining the grid makes the action widgets children of the bar, which is how it comes to own
    // them.
    grid->addLayout(end, 0, 0, Qt::AlignTrailing | Qt::AlignVCenter);
}

QString MyAppbar::title() const {
    return title_->text();
}

void MyAppbar::setTitle(const QString& title) {
    title_->setText(title);
}
