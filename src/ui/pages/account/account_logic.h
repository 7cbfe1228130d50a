#pragma once

#include "ui/pages/account/account_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The account page's controller: the password entry that fits the account, and the sign-out.
class AccountLogic : public PageLogic {
    Q_OBJECT
public:
    AccountState state;

    void onInit() override;

    // Opens the set-password screen and, once it has closed, reads the password flag again.
    QCoro::Task<void> openSetPassword();
    // Tells the service that this device signs out (waiting at most 5 seconds), puts the
    // remembered credentials back as they were, and signs out here whatever the answer was.
    QCoro::Task<void> logout();
};
