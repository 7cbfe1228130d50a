#pragma once

#include "ui/pages/delete_account/delete_account_logic.h"

// Creates the account deletion screen's controller when its route opens.
class DeleteAccountBinding {
public:
    static DeleteAccountLogic* dependencies() { return new DeleteAccountLogic; }
};
