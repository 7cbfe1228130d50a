#pragma once

class QWidget;

// The thin grey line between rows and between the parts of a panel; decorative, so screen
// readers skip it.
QWidget* divider();
