#pragma once

#include <QWidget>

// Whether `widget` draws its focus ring: it has the focus and the user has been moving the focus
// with the keyboard (a click or an opened dialog shows no ring).
inline bool showsFocusRing(const QWidget* widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}
