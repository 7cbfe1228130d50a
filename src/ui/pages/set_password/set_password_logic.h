#pragma once

#include "ui/pages/set_password/set_password_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The set-password screen's controller: gives an account without a password (one that only ever
// signed in through the browser) its first password.
class SetPasswordLogic : public PageLogic {
    Q_OBJECT
public:
    SetPasswordState state;

    // Checks the form and sets the password; either way the account's password flag is read
    // again, and success returns to the previous screen.
    QCoro::Task<void> confirm();

    // Reads the account's password flag from the service into the session and its file; a
    // failure is toasted.
    static QCoro::Task<void> refreshPasswordFlag();
};
