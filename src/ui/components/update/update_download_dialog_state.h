#pragma once

#include "base/observable.h"

#include <QObject>

// What the download dialog shows: the share downloaded so far, or, while the service has not
// said how large the archive is, the bytes received.
class UpdateDownloadDialogState : public QObject {
    Q_OBJECT
public:
    // From 0 to 1, rounded to two decimals.
    Observable<double> progress{0.0};
    // False while the total size is unknown; `receivedBytes` then tells how far it got.
    Observable<bool> totalKnown{true};
    Observable<qint64> receivedBytes{0};
};
