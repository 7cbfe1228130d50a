#pragma once

#include "config/environment.h"

class QWidget;

// The environment phase of start-up, before the first frame: the environment of this run, the URL
// scheme, the window, the native channel, the platform's objects and the paths. Every step runs
// inside one guard, so a failing step abandons the rest of the phase without a message to the user
// (its text goes to the operation log); the window still opens.
class EnvironmentPhase {
public:
    // `window` is the desktop window that the window-manager step prepares and shows.
    static void run(const Environment& environment, QWidget* window);

private:
    static void initWindowManager(QWidget* window);
};
