#include "base/file_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool makeParent(const QString& path) {
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

}  // namespace

bool FileUtils::getFile(const QString& path, bool needCreate) {
    if (!needCreate || QFileInfo::exists(path)) {
        return true;
    }
    if (!makeParent(path)) {
        return false;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool FileUtils::writeFile(const QString& text, const QString& path) {
    if (!makeParent(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    return file.write(bytes) == bytes.size();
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
    target.write(source.readAll());
    return target.commit();
}
