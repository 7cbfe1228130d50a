#pragma once

#include "ui/pages/location_list/location_list_logic.h"

// Creates the location list screen's controller when its route opens.
class LocationListBinding {
public:
    static LocationListLogic* dependencies() {
        auto* logic = new LocationListLogic;
        logic->isFirstLoad = true;
        return logic;
    }
};
