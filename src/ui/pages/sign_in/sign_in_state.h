#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The e-mail sign-in screen's state.
class SignInState : public QObject {
    Q_OBJECT
public:
    Observable<QString> email{QString()};
    Observable<QString> password{QString()};
    // Set by no screen of the client: while true, nothing remembered is filled in.
    Observable<bool> isNoRemember{false};
    // The password is shown as bullets.
    Observable<bool> isPwd{true};
};
