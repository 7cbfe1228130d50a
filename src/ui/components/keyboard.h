#pragma once

class QAbstractButton;
class QWidget;

// Enter and Return activate `button` while it has the focus, as Space does.
void activateOnEnter(QAbstractButton* button);

// The user is working `widget`'s window with the keyboard: focus rings show from now on.
void noteKeyboardUse(QWidget* widget);
