/*
 * Lays out equally wide tabs and turns clicks and navigation keys into tabChosen. The bar does not
 * select the tab itself on such input: it emits the index, and its owner answers with
 * setCurrentIndex, which updates the selection and the focus policies.
 */
#include "ui/pages/main/main_tab_bar.h"

#include "ui/components/accessibility.h"
#include "ui/components/keyboard.h"
#include "ui/pages/main/main_tab_button.h"

#include <QHBoxLayout>
#include <QKeyEvent>

MainTabBar::MainTabBar(QWidget* parent) : QWidget(parent) {
    Accessibility::describeContainer(staticMetaObject, QAccessible::PageTabList);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
}

MainTabButton* MainTabBar::addTab(const QString& iconAsset) {
    auto* tab = new MainTabButton(iconAsset, this);
    const int index = count();
    tabs_.append(tab);
    layout()->addWidget(tab);
    static_cast<QHBoxLayout*>(layout())->setStretch(index, 1);
    connect(tab, &QAbstractButton::clicked, this, [this, index] { emit tabChosen(index); });
    // The first tab finds current_ at -1 and becomes the selected one. For later tabs the same
    // index is applied again, which gives the new button its unselected look and click-only focus.
    setCurrentIndex(current_ < 0 ? index : current_);
    return tab;
}

void MainTabBar::setCurrentIndex(int index) {
    current_ = index;
    for (int i = 0; i < count(); ++i) {
        tabs_[i]->setSelected(i == index);
        // The other tabs still take a click, but Tab passes over them.
        tabs_[i]->setFocusPolicy(i == index ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void MainTabBar::keyPressEvent(QKeyEvent* event) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // Moves start from the focused tab; indexOf gives -1 when no tab has the focus, and the
    // selected tab serves instead.
    const int focused = static_cast<int>(tabs_.indexOf(focusWidget()));
    int target = focused >= 0 ? focused : current_;
    switch (event->key()) {
        case Qt::Key_Left:
            target += rightToLeft ? 1 : -1;
            break;
        case Qt::Key_Right:
            target += rightToLeft ? -1 : 1;
            break;
        case Qt::Key_Up:
            --target;
            break;
        case Qt::Key_Down:
            ++target;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count() - 1;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
    // With no tabs the remainder below would divide by zero. With two tabs, Left from 0 gives (-1
    // + 2) % 2 = 1, and Right from 1 gives (2 + 2) % 2 = 0.
    if (count() == 0) {
        return;
    }
    // Past either end the move wraps round.
    target = (target + count()) % count();
    noteKeyboardUse(this);
    emit tabChosen(target);
    tabs_[target]->setFocus(Qt::TabFocusReason);
}
