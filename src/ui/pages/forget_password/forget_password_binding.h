#pragma once

#include "ui/pages/forget_password/forget_password_logic.h"

// Creates the forgotten-password screen's controller when its route opens.
class ForgetPasswordBinding {
public:
    static ForgetPasswordLogic* dependencies() { return new ForgetPasswordLogic; }
};
