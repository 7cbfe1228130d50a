/*
 * Creates, replaces, reads, measures and trims files. The private writers first go through
 * makePrivateDir() for the folders and then narrow the file itself, while copyFile() uses
 * makeParent(), which leaves the system's default rights. Whole replacements go through QSaveFile
 * and become visible only at commit(); getFile() and dropHead() work on the file in place.
 */
#include "base/file_utils.h"

#include "config/path_constant.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// On Unix a folder can be entered only with the execute right.
constexpr QFileDevice::Permissions kOwnerDir = kOwnerFile | QFileDevice::ExeOwner;

bool makeParent(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

}  // namespace

bool FileUtils::makePrivateDir(const QString& dir) {
    // Only folders made here are narrowed (and the configuration folder, which is ours): a
    // shared parent such as the temporary folder keeps its rights.
    QStringList missing;
    // Climbs to the nearest folder that exists and lists the missing ones outermost first: with
    // only /a present, /a/b/c gives /a/b, then /a/b/c.
    for (QFileInfo folder(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())); !folder.exists();
         folder.setFile(folder.absolutePath())) {
        missing.prepend(folder.absoluteFilePath());
        // The parent of a root is the root itself, so a missing root would keep the loop running.
        if (folder.isRoot()) {
            break;
        }
    }
    for (const QString& folder : missing) {
        // mkdir() also fails when another process has just made the folder; that counts as
        // success.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir()) {
            return false;
        }
        QFile::setPermissions(folder, kOwnerDir);
    }
    const QString config = PathConstant::configDirPath();
    if (!config.isEmpty() && QFileInfo(dir) == QFileInfo(config)) {
        QFile::setPermissions(config, kOwnerDir);
    }
    return true;
}

bool FileUtils::writePrivateFile(const QByteArray& bytes, const QString& path) {
    if (!makePrivateDir(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Narrowed before the first byte is written; the rename keeps the rights.
    file.setPermissions(kOwnerFile);
    // Without a commit, QSaveFile discards its temporary file, so a short write leaves the old
    // content.
    return file.write(bytes) == bytes.size() && file.commit();
}

// Without `needCreate` nothing is checked, and the result is true even for a missing file.
bool FileUtils::getFile(const QString& path, bool needCreate) {
    if (!needCreate || QFileInfo::exists(path)) {
        return true;
    }
    if (!makePrivateDir(QFileInfo(path).absolutePath())) {
        return false;
    }
    QFile file(path);
    // Append keeps what another writer may have put there since the check above; WriteOnly alone
    // would empty the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    return file.setPermissions(kOwnerFile);
}

bool FileUtils::writeFile(const QString& text, const QString& path) {
    return writePrivateFile(text.toUtf8(), path);
}

QString FileUtils::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

qint64 FileUtils::lengthSyncOfDirectory(const QString& directory) {
    qint64 total = 0;
    // Links are left out, so a linked file adds nothing to the sum.
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

bool FileUtils::dropHead(const QString& path, qint64 length) {
    QFile file(path);
    if (length <= 0 || !file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    if (file.size() < length) {
        return true;
    }
    file.seek(length);
    // Dropping 4 of 10 bytes reads the last 6, writes them at the start and cuts the file to 6.
    // When `length` is the whole size, the tail is empty and the file is just emptied.
    const QByteArray tail = file.readAll();
    if (!tail.isEmpty() && (!file.seek(0) || file.write(tail) != tail.size())) {
        return false;
    }
    return file.resize(tail.size());
}

bool FileUtils::copyFile(const QString& asset, const QString& path) {
    QFile source(asset);
    if (!source.open(QIODevice::ReadOnly) || !makeParent(path)) {
        return false;
    }
    // Written through a temporary file so that a reader never sees half an asset.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly)) {
        return false;
    }
    // QSaveFile remembers a failed write, and commit() then returns false.
    target.write(source.readAll());
    return target.commit();
}
