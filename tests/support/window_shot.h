#pragma once

#include <QString>

class QWidget;

// README's pictures: the folder NUVRO_SCREENSHOT_DIR names while the tests run on an X display
// (Xvfb), otherwise empty.
QString screenshotFolder();

// Takes `window` as the display shows it (after letting it settle) into `folder`/`name`.png;
// true when the picture was written.
bool takeWindowShot(const QWidget* window, const QString& folder, const QString& name);
