#pragma once

#include "ui/pages/change_password/change_password_logic.h"

// Creates the change-password screen's controller when its route opens.
class ChangePasswordBinding {
public:
    static ChangePasswordLogic* dependencies() { return new ChangePasswordLogic; }
};
