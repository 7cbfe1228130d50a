#pragma once

#include "ui/pages/about/about_logic.h"

// Creates the about screen's controller when its route opens.
class AboutBinding {
public:
    static AboutLogic* dependencies() { return new AboutLogic; }
};
