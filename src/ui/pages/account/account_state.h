#pragma once

#include "base/observable.h"

#include <QObject>
#include <optional>

// The account page's state.
class AccountState : public QObject {
    Q_OBJECT
public:
    // Whether the account has a password: it decides between changing and setting one.
    Observable<std::optional<bool>> hasPassword;
    // Set by no screen of the client: while true, a sign-out forgets the remembered credentials.
    Observable<bool> isNoRemember{false};
};
