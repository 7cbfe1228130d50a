/*
 * Shows, raises and activates a window, clearing only the minimised flag so that a maximised
 * window stays maximised.
 */
#include "app/window_front.h"

#include <QWidget>

void bringWindowToFront(QWidget* window) {
    if (!window) {
        return;
    }
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}
