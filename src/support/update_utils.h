#pragma once

#include "config/package_info.h"
#include "model/support_records.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>
#include <optional>

// The dialogs of an update, which the screens provide (installed at start-up). Until they are
// installed an update shows nothing and nothing happens.
struct UpdateView {
    // An information dialog that closes neither on a back event nor on a click beside it; Ok
    // runs `onOk` after the dialog's own close requests.
    std::function<void(const QString& title, const QString& content, std::function<void()> onOk)>
        showInfo;
    // A confirmation dialog that closes neither on a back event nor on a click beside it; each
    // button closes it and then runs its action.
    std::function<void(const QString& title, const QString& content,
                       std::function<QCoro::Task<void>()> onCancel,
                       std::function<QCoro::Task<void>()> onConfirm)>
        showConfirm;
    // One close request of the overlay (the loading indicator, else the top dialog).
    std::function<QCoro::Task<void>()> closeRequest;
    // The download dialog, which downloads `record`'s archive once it shows and installs it.
    std::function<void(const CheckVersionResponseData& record, bool forced)> showDownload;
};

// The client's own update: which version to offer, the skipped version, the files of an update
// beside the executable, the check of a downloaded archive and the hand-over to the updater
// program, and the dialogs that lead there.
class UpdateUtils {
public:
    static UpdateView& view();

    // The answers of checkNeedUpdate.
    static constexpr auto forcedUpdate = "001";    // the running version is below the lower bound
    static constexpr auto optionalUpdate = "002";  // the running version is below the newest
    static constexpr auto noUpdate = "003";

    // Which update `record` offers to the running version. With `isJudgeIgnore` a version the
    // user skipped is never offered, not even as a forced one. Empty when the record is
    // incomplete or a version text has a part that is not a decimal number.
    static std::optional<QString> checkNeedUpdate(
        const CheckVersionResponseData& record, bool isJudgeIgnore = false,
        const QString& runningVersion = PackageInfo::versionName());

    // Offers the update that `code` (from checkNeedUpdate) names: a forced one in an information
    // dialog whose Ok starts it, an optional one in a confirmation dialog whose cancel closes it
    // and then runs `clickCancel` when given. "003" shows nothing.
    static void showUpdateDialog(const CheckVersionResponseData& record, const QString& code,
                                 std::function<void()> clickCancel = {});
    // Starts the update of `record` (its archive address, size and digest): closes the update
    // dialog, disconnects a running connection first, then opens the download dialog.
    static QCoro::Task<void> update(CheckVersionResponseData record, bool forced);

    static void saveIgnoreVersionName(const QString& versionName);
    static bool isIgnoreUpdate(const QString& versionName);

    // Removes the backup folder of the last update with everything in it, when it exists.
    static void deleteUpdateBackup();

    // The files of an update, beside the running executable.
    static QString zipFolderPath();
    static QString archivePath();
    static QString updaterFolderPath();
    static QString backupFolderPath();
    static QString updaterProgramPath();

    // Whether `record` may be downloaded at all: only over HTTPS, and only with a digest to check
    // the archive against.
    static bool isDownloadAllowed(const CheckVersionResponseData& record);
    // Whether the downloaded archive is the one `record` describes: its length (when the record
    // gives one) and its MD5. An archive that is not is deleted.
    static bool checkArchive(const CheckVersionResponseData& record);

    enum class InstallResult { started, updaterMissing, startFailed };
    // Moves the updater folder aside to the backup folder and starts the updater from there on
    // the archive. A missing updater folder changes nothing; an updater that cannot be started
    // gets its folder back.
    static InstallResult startUpdater();
};
