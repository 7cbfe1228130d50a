#pragma once

#include "ui/pages/log/log_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>

// The log viewer's controller: shows the operation log, copies it and clears it. The log may
// hold tens of megabytes, so it is read off the UI thread.
class LogLogic : public PageLogic {
    Q_OBJECT
public:
    LogState state;

    void onReady() override;

    QCoro::Task<void> load();
    // Puts every line on the clipboard, one per line.
    void copy();
    // Empties the operation log, then reads it again.
    QCoro::Task<void> clear();
};
