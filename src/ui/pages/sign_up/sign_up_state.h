/*
 * Holds values only; the controller moves the countdown and the page listens. The seconds start at
 * countdownSecondsInit and return to it after each full run, ready for the next one.
 */
#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The sign-up screen's state: the four inputs and the send-code countdown.
class SignUpState : public QObject {
    Q_OBJECT
public:
    Observable<QString> emailController{QString()};
    Observable<QString> verifyCodeController{QString()};
    Observable<QString> passwordController{QString()};
    Observable<QString> passwordConfirmController{QString()};

    static constexpr int countdownSecondsInit = 60;
    Observable<int> countdownSeconds{countdownSecondsInit};
    Observable<bool> isCountdown{false};
    Observable<bool> sendButtonEnable{true};
};
