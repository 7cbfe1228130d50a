/*
 * Sets up what self-drawn buttons share: hand cursor, focus and Enter key.
 */
#include "ui/components/pressable.h"

#include "ui/components/keyboard.h"

Pressable::Pressable(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    activateOnEnter(this);
}
