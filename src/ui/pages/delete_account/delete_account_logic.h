#pragma once

#include "ui/pages/delete_account/delete_account_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The account deletion screen's controller.
class DeleteAccountLogic : public PageLogic {
    Q_OBJECT
public:
    DeleteAccountState state;

    void clickAgree() { state.isAgree.set(!state.isAgree()); }
    // Without the agreement only says so; otherwise deletes the account at the service, signs
    // out and returns to the main screen.
    QCoro::Task<void> deleteAccount();
};
