/*
 * Reads a whole zip archive into a map through libzip. The path version loads the file and passes
 * its bytes on; one unreadable entry makes the whole result absent.
 */
#include "support/zip_entries.h"

#include <zip.h>
#include <QFile>

std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller, so bytes must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source) {
            // An opened archive owns its source; only after a failed open is it freed here.
            zip_source_free(source);
        }
        return std::nullopt;
    }
    QMap<QString, QByteArray> entries;
    bool readable = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && readable; ++i) {
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, i, 0, &stat) < 0 || !(file = zip_fopen_index(archive, i, 0))) {
            readable = false;
            break;
        }
        QByteArray data(static_cast<qsizetype>(stat.size), '\0');
        // A short read fails too; a folder reads 0 of 0 bytes and passes.
        readable = zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
        zip_fclose(file);
        entries.insert(QString::fromUtf8(stat.name), data);
    }
    // Releases archive and source without writing.
    zip_discard(archive);
    return readable ? std::optional(entries) : std::nullopt;
}

std::optional<QMap<QString, QByteArray>> zipEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return zipEntries(file.readAll());
}
