#pragma once

#include "base/observable.h"

#include <QHash>
#include <QObject>
#include <QString>

// The forgotten-password screen's state: its step, the inputs of all three steps, and the one
// button that each step uses.
class ForgetPasswordState : public QObject {
    Q_OBJECT
public:
    static constexpr auto inputEmail = "input_email";
    static constexpr auto inputCode = "input_code";
    static constexpr auto inputPassword = "input_password";

    Observable<QString> emailController{QString()};
    Observable<QString> codeController{QString()};
    Observable<QString> newPwdController{QString()};
    Observable<QString> confirmPwdController{QString()};

    Observable<QString> curState{QString::fromLatin1(inputEmail)};
    Observable<QString> btnStr{QString()};
    Observable<bool> confirmBtnEnable{false};
    // The first failed check of the new password, shown in red.
    Observable<QString> errorMsg{QString()};
    Observable<bool> newPwdIsPwd{true};
    Observable<bool> confirmPwdIsPwd{true};
    // The tip above each step, looked up when the screen opens.
    QHash<QString, QString> tips;
};
