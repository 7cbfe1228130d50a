/*
 * Keeps the live logs small by moving their content into at most two rotating archives, and
 * bundles those archives for sending. rotate() writes a temporary archive, moves it into place and
 * only then cuts the live logs, so a failed step leaves their content where it was. packArchives()
 * wraps the archives into one file under the requested name. Both do their work under the same
 * mutex, since the callers start them on pool threads.
 */
#include "support/log_utils.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "support/zip_writer.h"

#include <qcoro/qcorofuture.h>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QtConcurrent>
#include <filesystem>
#include <system_error>

namespace {

const QString olderArchive = QStringLiteral("log1.zip");
const QString newerArchive = QStringLiteral("log2.zip");
// Where a step writes its archive before it takes its place.
const QString nextArchive = QStringLiteral("log_next.zip");

QString inLogs(const QString& name) {
    return QDir(PathConstant::vpnLogDirPath()).filePath(name);
}

// A path that does not exist counts as 0, so rotatedSize() can add up files that are present on
// some platforms only.
qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return FileUtils::lengthSyncOfDirectory(path);
    }
    return info.exists() ? info.size() : 0;
}

// Renames `from` to `to`, replacing `to`; one atomic step of the file system.
bool replaceFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}

void logFailure(const QString& what) {
    loggerManager().writeOperationLog(QStringLiteral("日志压缩失败: ") + what, LogLevel::error);
}

}  // namespace

LogUtils& LogUtils::instance() {
    static LogUtils utils;
    return utils;
}

QString LogUtils::archiveName(const QDateTime& now) {
    const QDate date = now.date();
    const QTime time = now.time();
    // Numbers are not padded with zeros: 5 March 2024, 07:08:09 gives logs_202435789.zip.
    return QStringLiteral("logs_") + QString::number(date.year()) + QString::number(date.month()) +
           QString::number(date.day()) + QString::number(time.hour()) +
           QString::number(time.minute()) + QString::number(time.second()) + QStringLiteral(".zip");
}

qint64 LogUtils::rotatedSize() {
    return sizeOf(PathConstant::vpnLogFilePath()) + sizeOf(PathConstant::configFilePath()) +
           sizeOf(PathConstant::operationLogPath()) +
           sizeOf(PathConstant::iosTunnelPerformancePath());
}

QFuture<void> LogUtils::init() {
    // The worker holds a bare `this`, which relies on the object being the static one from
    // instance(). rotate() logs its own failures, so its result is not needed here.
    return QtConcurrent::run([this] {
        if (rotatedSize() >= kSizeLimit) {
            rotate();
        }
    });
}

QCoro::Task<bool> LogUtils::addZip() {
    QFuture<bool> step = QtConcurrent::run([this] { return rotate(); });
    co_return co_await step;
}

QCoro::Task<QString> LogUtils::getLogsZip(QString name) {
    QFuture<QString> packing = QtConcurrent::run([this, name] {
        rotate();  // a failed step still leaves the archives of earlier ones to send
        return packArchives(name);
    });
    co_return co_await packing;
}

bool LogUtils::rotate() {
    QMutexLocker lock(&mutex_);
    const QString logsDir = PathConstant::vpnLogDirPath();
    if (!QDir().mkpath(logsDir)) {
        logFailure(logsDir);
        return false;
    }
    // The live logs go in up to their current size; whatever is written meanwhile stays for the
    // next step.
    const QString coreLog = PathConstant::vpnLogFilePath();
    // Both marks are taken before packing starts. The same values later limit what is packed and
    // what is cut, so the two always cover the same bytes.
    const qint64 coreLogSize = QFileInfo(coreLog).size();
    const LogMark operationLogMark = loggerManager().operationLogMark();
    ZipWriter archive(inLogs(nextArchive));
    bool written = true;
    if (QFileInfo::exists(coreLog)) {
        // Once one entry fails, the short-circuit skips the remaining ones and the whole step is
        // given up below.
        written = written && archive.addFile(coreLog, QFileInfo(coreLog).fileName(), coreLogSize);
    }
    const QString coreConfig = PathConstant::configFilePath();
    if (QFileInfo(coreConfig).isFile()) {
        written = written && archive.addFile(coreConfig, QFileInfo(coreConfig).fileName());
    }
    const QString operationLog = PathConstant::operationLogPath();
    if (QFileInfo::exists(operationLog)) {
        written = written && archive.addFile(operationLog, QFileInfo(operationLog).fileName(),
                                             operationLogMark.size);
    }
    const QString performance = PathConstant::iosTunnelPerformancePath();
    if (QFileInfo(performance).isDir()) {
        written = written && archive.addDirectory(performance, QFileInfo(performance).fileName());
    }
    if (!written || !archive.commit()) {
        logFailure(archive.errorText());
        QFile::remove(inLogs(nextArchive));
        return false;
    }

    // log1.zip is the older archive and log2.zip the newer. The first step fills log1, the second
    // log2; from the third on, log2 replaces log1 and the new archive becomes log2, so the oldest
    // content drops out.
    const bool hadNewer = QFileInfo::exists(inLogs(newerArchive));
    const bool hadOlder = QFileInfo::exists(inLogs(olderArchive));
    if (hadNewer && !replaceFile(inLogs(newerArchive), inLogs(olderArchive))) {
        logFailure(inLogs(newerArchive));
        QFile::remove(inLogs(nextArchive));
        return false;
    }
    // Still uses the values read before the rename: if log2 was there it has just become log1, and
    // its name is free for the new archive.
    const QString target = hadNewer || hadOlder ? newerArchive : olderArchive;
    if (!replaceFile(inLogs(nextArchive), inLogs(target))) {
        logFailure(inLogs(target));
        QFile::remove(inLogs(nextArchive));
        return false;
    }
    // Cuts only the packed part: with 1000 bytes at the mark and 1200 now, the last 200 stay.
    // Doing this before the archive is in place would lose the log when a rename fails. The
    // configuration and the performance directory are packed but not cut.
    FileUtils::dropHead(coreLog, coreLogSize);
    loggerManager().dropOperationLogHead(operationLogMark);
    return true;
}

QString LogUtils::packArchives(const QString& name) {
    // Taken separately from the lock in rotate(), so no step can rename the two archives while
    // they are being read.
    QMutexLocker lock(&mutex_);
    const QString path = inLogs(name);
    ZipWriter archive(path);
    bool written = true;
    // Older first; a missing part is skipped, as after the first step, when only log1.zip exists.
    for (const QString& part : {olderArchive, newerArchive}) {
        if (QFileInfo::exists(inLogs(part))) {
            // The parts are compressed already.
            written =
                written && archive.addFile(inLogs(part), part, -1, ZipWriter::Compression::store);
        }
    }
    if (!written || !archive.commit()) {
        logFailure(archive.errorText());
        // LogUpload::reportLogs() recognises the failure by this empty path.
        return QString();
    }
    return path;
}
