#pragma once

#include "model/support_records.h"
#include "ui/components/update/update_download_dialog_state.h"

#include <qcoro/qcorotask.h>
#include <QObject>

// The download dialog's controller: downloads the archive of `record` with progress, checks it
// and hands it to the updater, after which the client ends. Every failure is told in a toast and
// closes the dialog; a forced update then ends the client as well.
class UpdateDownloadDialogLogic : public QObject {
    Q_OBJECT
public:
    UpdateDownloadDialogLogic(CheckVersionResponseData record, bool forced,
                              QObject* parent = nullptr);

    UpdateDownloadDialogState state;

    QCoro::Task<void> downloadZip();
    QCoro::Task<void> downloadSuccess();

private:
    void onProgress(qint64 received, qint64 total);
    QCoro::Task<void> updateError(QString text);

    CheckVersionResponseData record_;
    bool forced_;
};
