#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The set-password screen's state: the new password and its confirmation.
class SetPasswordState : public QObject {
    Q_OBJECT
public:
    Observable<QString> newPasswordController{QString()};
    Observable<QString> confirmPasswordController{QString()};
};
