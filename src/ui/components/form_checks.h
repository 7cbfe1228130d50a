#pragma once

#include "account/account_rules.h"

// Toasts the message of the first failed check of a form; true when every check passes.
bool passesChecks(const AccountRules::Checks& checks);
