#pragma once

#include <QString>

struct zip;

// A new zip archive written with libzip. Nothing appears at the archive's path until commit
// succeeds, and then it appears whole (libzip writes a temporary file beside it and renames it
// into place), so an interrupted write never leaves a damaged archive behind. The files added are
// read when the archive is committed.
class ZipWriter {
public:
    enum class Compression { deflate, store };

    explicit ZipWriter(const QString& path);
    // Discards an archive that was not committed.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // The first `length` bytes of a file (the whole file when `length` is negative) as the entry
    // `entryName`.
    bool addFile(const QString& path, const QString& entryName, qint64 length = -1,
                 Compression compression = Compression::deflate);
    // Every file below `directory`, under the folder entry `entryName`.
    bool addDirectory(const QString& directory, const QString& entryName);
    // Writes the archive; false (and nothing written) on failure, see errorText.
    bool commit();
    QString errorText() const { return error_; }

private:
    bool addFolder(const QString& entryName);
    bool fail(const QString& what);

    QString path_;
    zip* archive_ = nullptr;
    int entries_ = 0;
    QString error_;
};
