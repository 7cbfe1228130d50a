/*
 * Moves the entries of one folder into another, one top-level entry at a time. move() first
 * collects the names that the target lacks, then creates the target and passes each name to
 * moveEntry(). An entry that fails is left out of the result and the others still go on. As names
 * already in the target are skipped, a repeated run takes only what is not there yet.
 */
#include "base/config_dir_migration.h"

#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A rename where the two folders share a file system; else a copy of every file followed by the
// removal of the source. False leaves the source in place (a partial copy is removed).
bool moveEntry(const QString& from, const QString& to) {
    if (QFile::rename(from, to)) {
        return true;
    }
    const QFileInfo source(from);
    // QFile::rename() already tries a copy for a plain file, so only a real folder is worth a
    // second attempt; a link is not followed.
    if (!source.isDir() || source.isSymLink()) {
        return false;
    }
    bool copied = FileUtils::makePrivateDir(to);
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (copied && files.hasNext()) {
        const QString file = files.next();
        // Keeps the place below the folder: moving /a/logs to /b/logs turns /a/logs/x/1.txt into
        // /b/logs/x/1.txt. QFile::copy() makes no folders, so the parent comes first.
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        copied = FileUtils::makePrivateDir(QFileInfo(target).absolutePath()) &&
                 QFile::copy(file, target);
    }
    if (!copied) {
        // A partial copy left here would count as present in the next run, and the entry would
        // then be skipped.
        QDir(to).removeRecursively();
        return false;
    }
    return QDir(from).removeRecursively();
}

}  // namespace

QStringList ConfigDirMigration::move(const QString& from, const QString& to,
                                     const QStringList& keep) {
    const QFileInfo source(from);
    if (!source.isDir() || source == QFileInfo(to)) {
        return {};
    }
    QStringList pending;
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!keep.contains(entry.fileName()) &&
            !QFileInfo::exists(QDir(to).filePath(entry.fileName()))) {
            pending << entry.fileName();
        }
    }
    // The target is created only when there is something to move.
    if (pending.isEmpty() || !FileUtils::makePrivateDir(to)) {
        return {};
    }
    QStringList moved;
    for (const QString& name : pending) {
        const QString target = QDir(to).filePath(name);
        if (moveEntry(QDir(from).filePath(name), target)) {
            if (QFileInfo(target).isFile()) {
                // A renamed file keeps its former rights, so they are narrowed after the move.
                QFile::setPermissions(target, kOwnerFile);
            }
            moved << name;
        }
    }
    return moved;
}

void ConfigDirMigration::run() {
    const QString from = PathConstant::installedConfigDirPath();
    const QString to = PathConstant::configDirPath();
    const QStringList moved = move(from, to, {PathConstant::coreExecutableName()});
    if (!moved.isEmpty()) {
        loggerManager().writeOperationLog(QStringLiteral("moved the user's files from ") + from +
                                          QStringLiteral(" to ") + to + QStringLiteral(": ") +
                                          moved.join(QStringLiteral(", ")));
    }
}
