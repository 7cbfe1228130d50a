#pragma once

#include "ui/pages/log/log_logic.h"

// Creates the log viewer's controller when its route opens.
class LogBinding {
public:
    static LogLogic* dependencies() { return new LogLogic; }
};
