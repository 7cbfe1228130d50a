/*
 * Builds the line as a frame filled with its own palette colour; it has no parent until the caller
 * places it.
 */
#include "ui/components/divider.h"

#include "ui/components/app_colors.h"

#include <QFrame>

QWidget* divider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setFocusPolicy(Qt::NoFocus);
    QPalette colour = line->palette();
    colour.setColor(QPalette::Window, AppColors::inputBorder);
    line->setPalette(colour);
    return line;
}
