/*
 * Runs the update from download to hand-over as a chain of coroutines. downloadZip turns away a
 * record that is not allowed, fetches the archive and feeds the progress into the state;
 * downloadSuccess checks the archive and starts the updater. Failures other than a missing updater
 * end in updateError, which closes the dialog and with it this controller.
 */
#include "ui/components/update/update_download_dialog_logic.h"

#include "base/logger_manager.h"
#include "i18n/messages.h"
#include "network/dio_manager.h"
#include "support/update_utils.h"
#include "ui/components/close_app.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"

#include <QPointer>
#include <cmath>

namespace {

// Groups the three kinds of timeout, which downloadZip reports as "Timeout" instead of "Download
// error".
bool isTimeout(HttpErrorType type) {
    return type == HttpErrorType::connectionTimeout || type == HttpErrorType::sendTimeout ||
           type == HttpErrorType::receiveTimeout;
}

}  // namespace

UpdateDownloadDialogLogic::UpdateDownloadDialogLogic(CheckVersionResponseData record, bool forced,
                                                     QObject* parent)
    : QObject(parent), record_(std::move(record)), forced_(forced) {}

// A total of 0 or less counts as unknown; `progress` then keeps its last value.
void UpdateDownloadDialogLogic::onProgress(qint64 received, qint64 total) {
    state.totalKnown.set(total > 0);
    state.receivedBytes.set(received);
    if (total > 0) {
        // Rounded to whole percents: 1234 of 10000 bytes gives 12.34, then 12, stored as 0.12.
        state.progress.set(std::round(static_cast<double>(received) / total * 100.0) / 100.0);
    }
}

QCoro::Task<void> UpdateDownloadDialogLogic::downloadZip() {
    if (!UpdateUtils::isDownloadAllowed(record_)) {
        loggerManager().writeOperationLog(
            QStringLiteral("update refused: not HTTPS or no MD5 to check the archive against"),
            LogLevel::error);
        co_await updateError(QStringLiteral("Download error"));
        co_return;
    }
    // The dialog may close during the download and delete this controller. The guarded pointer
    // then turns null, so the callback and the code after the await test it before they touch a
    // member.
    QPointer<UpdateDownloadDialogLogic> self(this);
    // These locals live in the coroutine's frame, so they stay valid during the await even if the
    // controller is deleted.
    const QString url = record_.downloadURL.get();
    const QString archive = UpdateUtils::archivePath();
    const DownloadProgress progress = [self](qint64 received, qint64 total) {
        if (self) {
            self->onProgress(received, total);
        }
    };
    QCoro::Task<std::optional<HttpFailure>> download =
        DioManager::instance().download(url, archive, progress, record_.apkSize.get());
    const std::optional<HttpFailure> failure = co_await download;
    if (!self) {
        co_return;
    }
    if (failure) {
        loggerManager().writeOperationLog(
            QStringLiteral("downloadZip failed: ") + failure->toText(), LogLevel::error);
        co_await updateError(isTimeout(failure->type) ? QStringLiteral("Timeout")
                                                      : QStringLiteral("Download error"));
        co_return;
    }
    co_await downloadSuccess();
}

QCoro::Task<void> UpdateDownloadDialogLogic::downloadSuccess() {
    // The updater starts only after the archive has passed this check.
    if (!UpdateUtils::checkArchive(record_)) {
        co_await updateError(QStringLiteral("Download error"));
        co_return;
    }
    switch (UpdateUtils::startUpdater()) {
        case UpdateUtils::InstallResult::started:
            closeApp();
            break;
        case UpdateUtils::InstallResult::updaterMissing:
            // Ok's own close requests take the warning and the download dialog beneath it.
            DialogUtils::showInfoDialog(translate("updaterDoesNotExist"), translate("warn"),
                                        nullptr, [] { DialogUtils::dismissDialog(); });
            break;
        case UpdateUtils::InstallResult::startFailed:
            co_await updateError(QStringLiteral("Update error"));
            break;
    }
}

QCoro::Task<void> UpdateDownloadDialogLogic::updateError(QString text) {
    // Copied before the await, because the member may be gone after it.
    const bool forced = forced_;
    ToastUtils::show(text);
    // Closing the dialog removes this controller; nothing below touches it.
    co_await DialogUtils::dismissDialog();
    if (forced) {
        closeApp();
    }
}
