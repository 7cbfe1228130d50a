#pragma once

#include "ui/pages/change_password/change_password_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The change-password screen's controller. A changed password ends the session here too, so the
// person signs in again with the new one.
class ChangePasswordLogic : public PageLogic {
    Q_OBJECT
public:
    ChangePasswordState state;

    QCoro::Task<void> confirm();
};
