/*
 * Collects files and folders as entries of a libzip archive and writes them out in commit. The
 * constructor opens the archive, addFile and addDirectory register sources that libzip reads
 * later, and commit closes the handle, which does the writing. A null archive_ marks a writer that
 * failed to open or has already committed, and the public methods then return false. Source files
 * must therefore stay in place until commit returns.
 */
#include "support/zip_writer.h"

#include <zip.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

namespace {

// What libzip writes for an archive without entries: only the end-of-central-directory record.
// libzip itself writes no file at all for one, but an empty archive is still an archive.
const QByteArray emptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

}  // namespace

ZipWriter::ZipWriter(const QString& path) : path_(path) {
    int code = 0;
    // ZIP_TRUNCATE ignores the contents of an existing archive, but the file itself is replaced
    // only when the handle is closed.
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        error_ = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
}

ZipWriter::~ZipWriter() {
    if (archive_) {
        zip_discard(archive_);
    }
}

bool ZipWriter::fail(const QString& what) {
    // Reads the error from the open handle, so it must be called before archive_ is released.
    error_ = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(archive_));
    return false;
}

bool ZipWriter::addFile(const QString& path, const QString& entryName, qint64 length,
                        Compression compression) {
    if (!archive_) {
        return false;
    }
    // libzip reads to the end of the file for a length of 0, so an empty part is an empty buffer.
    zip_source_t* source =
        length == 0 ? zip_source_buffer(archive_, nullptr, 0, 0)
                    : zip_source_file(archive_, QFile::encodeName(path).constData(), 0, length);
    if (!source) {
        return fail(path);
    }
    const zip_int64_t index =
        zip_file_add(archive_, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the entry was added; after a failure it still
        // belongs to this method.
        zip_source_free(source);
        return fail(entryName);
    }
    const zip_int32_t method = compression == Compression::deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    if (zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), method, 0) < 0) {
        return fail(entryName);
    }
    // Folders count as well, so an archive with a single empty folder is not treated as empty in
    // commit.
    ++entries_;
    return true;
}

bool ZipWriter::addFolder(const QString& entryName) {
    if (zip_dir_add(archive_, entryName.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0) {
        return fail(entryName);
    }
    ++entries_;
    return true;
}

bool ZipWriter::addDirectory(const QString& directory, const QString& entryName) {
    if (!archive_ || !addFolder(entryName)) {
        return false;
    }
    const QDir root(directory);
    // Hidden files are included and symbolic links are left out, so the walk stays inside the
    // directory.
    QDirIterator it(
        directory,
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The entry name is relative to the root: "sub/a.txt" below the directory becomes
        // "logs/sub/a.txt" for the entry name "logs".
        const QString name = entryName + QLatin1Char('/') + root.relativeFilePath(it.filePath());
        if (!(it.fileInfo().isDir() ? addFolder(name) : addFile(it.filePath(), name))) {
            return false;
        }
    }
    return true;
}

bool ZipWriter::commit() {
    if (!archive_) {
        return false;
    }
    if (entries_ == 0) {
        // The handle is released without writing, and QSaveFile then puts the 22 bytes of the
        // empty archive in place in one step.
        zip_discard(archive_);
        archive_ = nullptr;
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly) || file.write(emptyArchive) != emptyArchive.size() ||
            !file.commit()) {
            error_ = file.errorString();
            return false;
        }
        return true;
    }
    if (zip_close(archive_) < 0) {
        return fail(path_);  // the archive stays open and is discarded with the writer
    }
    // zip_close has freed the handle; clearing the pointer keeps the destructor from discarding it
    // again.
    archive_ = nullptr;
    return true;
}
