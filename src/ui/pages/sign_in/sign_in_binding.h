#pragma once

#include "ui/pages/sign_in/sign_in_logic.h"

// Creates the e-mail sign-in screen's controller when its route opens.
class SignInBinding {
public:
    static SignInLogic* dependencies() { return new SignInLogic; }
};
