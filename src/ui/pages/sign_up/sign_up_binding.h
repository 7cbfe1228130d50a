#pragma once

#include "ui/pages/sign_up/sign_up_logic.h"

// Creates the sign-up screen's controller when its route opens.
class SignUpBinding {
public:
    static SignUpLogic* dependencies() { return new SignUpLogic; }
};
