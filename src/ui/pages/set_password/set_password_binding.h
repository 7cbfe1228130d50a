#pragma once

#include "ui/pages/set_password/set_password_logic.h"

// Creates the set-password screen's controller when its route opens.
class SetPasswordBinding {
public:
    static SetPasswordLogic* dependencies() { return new SetPasswordLogic; }
};
