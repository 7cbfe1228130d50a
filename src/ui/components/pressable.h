#pragma once

#include <QAbstractButton>

// A tappable control that draws itself: a click, Space, Enter or Return activates it. Subclasses
// draw the shared focus ring (paintFocusRing) in their paintEvent.
class Pressable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Pressable(QWidget* parent = nullptr);
};
