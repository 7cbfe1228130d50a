#pragma once

#include "ui/pages/sign_in/sign_in_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The e-mail sign-in screen's controller: fills in the remembered e-mail and password, checks the
// form and signs in with the encrypted password.
class SignInLogic : public PageLogic {
    Q_OBJECT
public:
    SignInState state;

    void onInit() override;
    // Fills the inputs from the remembered credentials, unless remembering is off.
    void onReady() override;

    // The first failed check toasts; otherwise the session is established, which closes this
    // screen, and the credentials are remembered.
    QCoro::Task<void> signIn();
    void clickEyes() { state.isPwd.set(!state.isPwd()); }
};
