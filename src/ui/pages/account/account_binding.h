#pragma once

#include "ui/pages/account/account_logic.h"

// Creates the account page's controller when its route opens.
class AccountBinding {
public:
    static AccountLogic* dependencies() { return new AccountLogic; }
};
