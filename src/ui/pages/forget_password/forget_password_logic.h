#pragma once

#include "ui/components/async_action.h"
#include "ui/pages/forget_password/forget_password_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QHash>

// The forgotten-password screen's controller, in three steps: the e-mail (a code is mailed), the
// code (kept, not checked yet), the new password (the reset, which checks the code).
class ForgetPasswordLogic : public PageLogic {
    Q_OBJECT
public:
    ForgetPasswordState state;
    // What the button does in each step.
    QHash<QString, AsyncAction> buttonFunctionMap;

    // Fills the e-mail from the remembered one and checks it once; every later change of an input
    // checks the current step again.
    void onInit() override;

    QCoro::Task<void> clickButton();
    // Mails a code to the e-mail; on success the code step follows. Also the "send again" link.
    QCoro::Task<void> sendCode();
    void acceptCode();
    // Resets the password with the code. Success forgets the remembered credentials, signs out,
    // and offers the sign-in screen.
    QCoro::Task<void> resetPassword();

private:
    void check();
};
