#pragma once

#include <qcoro/qcorotask.h>

// The late phase of start-up, run once the main screen is ready.
class Global {
public:
    // Runs the late-phase steps in order; a second call does nothing.
    static QCoro::Task<void> init();
};
