/*
 * Takes a client update from the version comparison to the start of the updater program. The code
 * from checkNeedUpdate selects the dialog in showUpdateDialog, whose confirmation runs update, and
 * that ends by opening the download dialog through the hooks in view(). The file half works on
 * fixed folders beside the executable: checkArchive judges the downloaded archive and startUpdater
 * hands it over. startUpdater does not look at the archive itself, so checkArchive has to come
 * first.
 */
#include "support/update_utils.h"

#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "global/utils.h"
#include "global/view_hooks.h"
#include "platform/create_process_utils.h"
#include "platform/platform_native_utils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

QString inClientFolder(const QString& name) {
    return PathConstant::installDirPath() + QDir::separator() + name;
}

QString updaterProgramName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("NuvroUpdate.exe");
#else
    return QStringLiteral("NuvroUpdate");
#endif
}

void log(const QString& message, LogLevel level = LogLevel::info) {
    loggerManager().writeOperationLog(message, level);
}

}  // namespace

UpdateView& UpdateUtils::view() {
    // One shared set of hooks, handed out by reference so that the screens can fill it in. Each
    // hook is empty until then, which is why the callers test it first.
    static UpdateView hooks;
    return hooks;
}

std::optional<QString> UpdateUtils::checkNeedUpdate(const CheckVersionResponseData& record,
                                                    bool isJudgeIgnore,
                                                    const QString& runningVersion) {
    if (!record.isComplete()) {
        return std::nullopt;
    }
    const QString& newest = record.versionName.get();
    // An empty minimum is compared as "0".
    const QString lowerBound =
        record.minVersionCode.get().isEmpty() ? QStringLiteral("0") : record.minVersionCode.get();
    // This comes before the comparison, so a skipped version gives "003" even when a version text
    // could not be compared.
    if (isJudgeIgnore && isIgnoreUpdate(newest)) {
        return QString::fromLatin1(noUpdate);
    }
    const std::optional<int> againstLowerBound = Utils::compareVersion(runningVersion, lowerBound);
    const std::optional<int> againstNewest = Utils::compareVersion(runningVersion, newest);
    if (!againstLowerBound || !againstNewest) {
        return std::nullopt;
    }
    // The lower bound is tested first because a version below it is usually below the newest too,
    // and forced has to win. Running 1.2.0 with minimum 1.1.0 and newest 1.3.0 passes this test
    // and gives "002" at the next; with minimum 1.2.5 it gives "001" here.
    if (*againstLowerBound < 0) {
        return QString::fromLatin1(forcedUpdate);
    }
    if (*againstNewest < 0) {
        return QString::fromLatin1(optionalUpdate);
    }
    return QString::fromLatin1(noUpdate);
}

void UpdateUtils::showUpdateDialog(const CheckVersionResponseData& record, const QString& code,
                                   std::function<void()> clickCancel) {
    const UpdateView& hooks = view();
    // Both dialogs must be installed, whichever of them the code needs.
    if (!record.isComplete() || !hooks.showInfo || !hooks.showConfirm) {
        return;
    }
    const QString title = QStringLiteral("App Update");
    if (code == QLatin1String(forcedUpdate)) {
        // The record is captured by value because the button is pressed long after this method has
        // returned.
        hooks.showInfo(title, record.modifyContent.get(), [record] { update(record, true); });
    } else if (code == QLatin1String(optionalUpdate)) {
        hooks.showConfirm(
            title, record.modifyContent.get(),
            [clickCancel]() -> QCoro::Task<void> {
                // The dialog's own close request is followed by one more.
                if (view().closeRequest) {
                    co_await view().closeRequest();
                }
                if (clickCancel) {
                    clickCancel();
                }
            },
            [record]() -> QCoro::Task<void> {
                QCoro::Task<void> starting = update(record, false);
                co_await starting;
            });
    }
}

QCoro::Task<void> UpdateUtils::update(CheckVersionResponseData record, bool forced) {
    // The close request has to precede loading(): it closes a loading indicator before it closes a
    // dialog, so in the other order the update dialog would stay open.
    if (view().closeRequest) {
        co_await view().closeRequest();
    }
    if (GlobalState::instance().isConnected()) {
        ViewHooks::instance().loading();
        try {
            co_await PlatformNativeUtils::closeConnect();
        } catch (const std::exception& error) {
            // A failed disconnect is only logged, and the update goes on to the download dialog.
            log(QStringLiteral("update: disconnect failed: ") + QString::fromUtf8(error.what()),
                LogLevel::error);
        }
        // Placed after the try block so that the loading indicator goes away whether the
        // disconnect succeeded or threw.
        co_await ViewHooks::instance().dismissLoadingDialog();
    }
    if (view().showDownload) {
        view().showDownload(record, forced);
    }
}

void UpdateUtils::saveIgnoreVersionName(const QString& versionName) {
    LocalStorage::setString(QString::fromLatin1(StorageKeys::ignoreUpdate), versionName);
}

bool UpdateUtils::isIgnoreUpdate(const QString& versionName) {
    return LocalStorage::getString(QString::fromLatin1(StorageKeys::ignoreUpdate)) == versionName;
}

void UpdateUtils::deleteUpdateBackup() {
    QDir backup(backupFolderPath());
    // A missing folder is not an error. A failed removal is logged but not reported to the caller.
    if (backup.exists() && !backup.removeRecursively()) {
        log(QStringLiteral("deleteUpdateBackup failed: ") + backup.path(), LogLevel::error);
    }
}

QString UpdateUtils::zipFolderPath() {
    return inClientFolder(QStringLiteral("new_version"));
}

QString UpdateUtils::archivePath() {
    return zipFolderPath() + QDir::separator() + QStringLiteral("new_version.zip");
}

QString UpdateUtils::updaterFolderPath() {
    return inClientFolder(QStringLiteral("update"));
}

QString UpdateUtils::backupFolderPath() {
    return inClientFolder(QStringLiteral("updateBackup"));
}

// The program is addressed inside the backup folder, so this path leads to it only after
// startUpdater has moved the updater folder there.
QString UpdateUtils::updaterProgramPath() {
    return backupFolderPath() + QDir::separator() + updaterProgramName();
}

bool UpdateUtils::isDownloadAllowed(const CheckVersionResponseData& record) {
    if (!record.isComplete()) {
        return false;
    }
    // The updater runs whatever the archive holds: it must come from the service unaltered.
    const QUrl url(record.downloadURL.get());
    return url.isValid() &&
           url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !record.apkMd5.get().isEmpty();
}

bool UpdateUtils::checkArchive(const CheckVersionResponseData& record) {
    QFile archive(archivePath());
    // A record that may not be downloaded fails before the file is opened, and the archive is then
    // deleted like a damaged one.
    bool intact = isDownloadAllowed(record) && archive.open(QIODevice::ReadOnly);
    // The length is compared before the digest because it needs no reading of the file. A size of
    // 0 or less counts as not given and skips the comparison.
    if (intact && record.apkSize.get() > 0) {
        intact = archive.size() == record.apkSize.get();
    }
    if (intact) {
        QCryptographicHash md5(QCryptographicHash::Md5);
        // addData reads the open file to its end and gives false on a read error, which rejects
        // the archive as well. Hex digits match in either case.
        intact = md5.addData(&archive) &&
                 QString::fromLatin1(md5.result().toHex())
                         .compare(record.apkMd5.get(), Qt::CaseInsensitive) == 0;
    }
    // Closed before the removal below, since Windows does not delete a file that is still open
    // this way.
    archive.close();
    if (!intact) {
        log(QStringLiteral("update archive rejected"), LogLevel::error);
        QFile::remove(archivePath());
    }
    return intact;
}

UpdateUtils::InstallResult UpdateUtils::startUpdater() {
    QDir clientFolder(PathConstant::installDirPath());
    // Tested before anything is moved or deleted, so a missing updater leaves an existing backup
    // folder alone.
    if (!QDir(updaterFolderPath()).exists()) {
        return InstallResult::updaterMissing;
    }
    // An earlier update that never reached the next start may have left its backup behind.
    deleteUpdateBackup();
    // The rename needs the target name to be free. If the old backup could not be removed, it
    // fails here and the updater folder stays in place.
    if (!clientFolder.rename(updaterFolderPath(), backupFolderPath())) {
        log(QStringLiteral("move updater folder failed"), LogLevel::error);
        return InstallResult::startFailed;
    }
    if (CreateProcessUtils::startDetached(
            updaterProgramPath(),
            {QDir::toNativeSeparators(zipFolderPath()), QDir::toNativeSeparators(archivePath())})) {
        return InstallResult::started;
    }
    // Undoes the move, so that the next attempt finds the updater folder again.
    clientFolder.rename(backupFolderPath(), updaterFolderPath());
    return InstallResult::startFailed;
}
