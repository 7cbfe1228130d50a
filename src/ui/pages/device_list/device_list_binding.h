#pragma once

#include "ui/pages/device_list/device_list_logic.h"

// Creates the device list's controller when its route opens.
class DeviceListBinding {
public:
    static DeviceListLogic* dependencies() { return new DeviceListLogic; }
};
