#pragma once

#include "base/observable.h"

#include <QObject>

// The account deletion screen's state: whether the person ticked the agreement.
class DeleteAccountState : public QObject {
    Q_OBJECT
public:
    Observable<bool> isAgree{false};
};
