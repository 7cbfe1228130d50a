#pragma once

#include "ui/pages/main/main_logic.h"

// Creates the main page's controller when its route opens.
class MainBinding {
public:
    static MainLogic* dependencies();

    // The late start-up phase, installed by the application at start-up.
    static void setLateStart(MainLogic::LateStart lateStart);
};
