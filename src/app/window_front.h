#pragma once

class QWidget;

// Shows the window, also when it was hidden to the tray or minimised, raises it and asks for the
// focus.
void bringWindowToFront(QWidget* window);
