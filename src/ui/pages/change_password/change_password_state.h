#pragma once

#include "base/observable.h"

#include <QObject>
#include <QString>

// The change-password screen's state: the current password, the new one and its confirmation.
class ChangePasswordState : public QObject {
    Q_OBJECT
public:
    Observable<QString> oldPasswordController{QString()};
    Observable<QString> newPasswordController{QString()};
    Observable<QString> confirmPasswordController{QString()};
};
