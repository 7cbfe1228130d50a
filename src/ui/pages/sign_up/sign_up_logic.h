#pragma once

#include "ui/pages/sign_up/sign_up_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QTimer>

// The sign-up screen's controller: e-mails a code, counts down before another can be sent, and
// creates the account. The new account is not signed in.
class SignUpLogic : public PageLogic {
    Q_OBJECT
public:
    SignUpLogic();

    SignUpState state;

    // Checks the e-mail and asks the service to mail a code; on success the countdown starts.
    QCoro::Task<void> sendCode();
    // Checks the form, creates the account and returns to the previous screen.
    QCoro::Task<void> signUp();

    // One second of the countdown; the timer calls it.
    void countdownTick();
    bool isCountdownRunning() const { return countdown_.isActive(); }

    void onClose() override { countdown_.stop(); }

private:
    void startCountdown();

    QTimer countdown_;
};
