#pragma once

#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <QStringList>

// The new-report screen's controller: files a ticket with the text, the pictures and an archive
// of the diagnostic logs.
class ReportProblemLogic : public PageLogic {
    Q_OBJECT
public:
    // An empty text sends nothing. On success the screen closes; on failure the form keeps what
    // the user typed and picked.
    QCoro::Task<void> submit(QString text, QStringList pictures);
};
