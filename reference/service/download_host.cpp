/*
 * Makes, keeps and serves the files that the service's answers link to, all held in memory in
 * files_ under their URL path. Archives go through describe, which builds the bytes once and
 * derives size and checksum from them, so a download matches what was announced. An archive can be
 * fetched only after it has been described, whereas flags and help pictures are drawn when first
 * requested. Uploads are stored in the same map and served in the same way.
 */
#include "download_host.h"

#include "envelope.h"
#include "pictures.h"

#include <zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <functional>

namespace {

// The bytes of a zip archive whose entries `addEntries` adds; empty when it cannot be made.
QByteArray zipBytes(const std::function<bool(zip_t*)>& addEntries) {
    zip_error_t error;
    zip_error_init(&error);
    // A buffer source without initial data lets libzip write the archive into memory instead of a
    // file.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        // When opening fails the archive has not taken over the source, so it is released here;
        // freeing a null source does nothing.
        zip_source_free(buffer);
        zip_error_fini(&error);
        return {};
    }
    // Closing the archive gives up one reference to the source. This extra one keeps the written
    // bytes readable afterwards and is matched by the free at the end.
    zip_source_keep(buffer);
    QByteArray out;
    // The entries' data is read during zip_close and not when they are added, so buffers or files
    // behind them must still exist then. A failed close leaves the archive open, which is why that
    // case also ends in the discard.
    if (addEntries(archive) && zip_close(archive) == 0) {
        zip_source_open(buffer);
        // Seeking to the end gives the size for the output array, and seeking back makes the read
        // start at the first byte.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(size);
        zip_source_read(buffer, out.data(), size);
        zip_source_close(buffer);
    } else {
        zip_discard(archive);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

// A real zip archive: a description of the release and a payload that gives it its size.
QByteArray makeArchive(const QString& type, const QString& versionName, qint64 payloadBytes) {
    const QByteArray manifest =
        QStringLiteral("{\"product\":\"Nuvro\",\"type\":\"%1\",\"versionName\":\"%2\"}\n")
            .arg(type, versionName)
            .toUtf8();
    // A negative size counts as 0, which gives an archive with an empty payload.
    QByteArray payload(std::max<qint64>(payloadBytes, 0), Qt::Uninitialized);
    // Seeding from type and version name gives the same payload when the same release is made
    // again during a run.
    QRandomGenerator generator(static_cast<quint32>(qHash(type + versionName)));
    for (char& byte : payload) {
        byte = static_cast<char>(generator.generate() & 0xff);
    }
    // The manifest and payload are declared outside this function because libzip does not copy
    // them, and they must last until zipBytes has closed the archive.
    return zipBytes([&](zip_t* archive) {
        const auto add = [archive](const char* name, const QByteArray& bytes) {
            zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
            const zip_int64_t index =
                source ? zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) : -1;
            if (index < 0) {
                // The archive owns a source only once it has been added, so after a failure it is
                // still ours to free.
                zip_source_free(source);
                return false;
            }
            // Storing without compression keeps the archive's size close to the requested payload,
            // plus the manifest and the zip headers.
            zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
            return true;
        };
        return add("release.json", manifest) && add("payload.bin", payload);
    });
}

// The archive of an installed client tree: every file below `root` under its relative path,
// programs marked executable, as the updater unpacks it over the client's folder.
QByteArray treeArchive(const QString& root) {
    return zipBytes([&root](zip_t* archive) {
        // Hidden files are included, as the iterator would otherwise skip them. Only files are
        // listed, so empty folders do not appear in the archive.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        bool any = false;
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            // With the root "/opt/app", the file "/opt/app/bin/tool" becomes the entry "bin/tool",
            // which can be unpacked over another folder.
            const QByteArray name = QDir(root).relativeFilePath(file.filePath()).toUtf8();
            zip_source_t* source =
                zip_source_file(archive, QFile::encodeName(file.filePath()).constData(), 0, -1);
            const zip_int64_t index =
                source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(source);
                return false;
            }
            // Fast compression: the tree of a debug build is large and made on the first request.
            zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 1);
            // These are Unix modes for a regular file, rwxr-xr-x or rw-r--r--. The zip format
            // keeps the mode in the upper 16 bits of the external attributes, hence the shift.
            const zip_uint32_t mode = file.isExecutable() ? 0100755 : 0100644;
            zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, mode << 16);
            any = true;
        }
        // A missing or empty folder counts as a failure, so zipBytes returns no bytes instead of
        // an archive without entries.
        return any;
    });
}

// Endings are compared with their letter case, so "a.PNG" gets the general binary type.
QByteArray contentTypeOf(const QString& path) {
    if (path.endsWith(QLatin1String(".png"))) {
        return "image/png";
    }
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg"))) {
        return "image/jpeg";
    }
    if (path.endsWith(QLatin1String(".zip"))) {
        return "application/zip";
    }
    return "application/octet-stream";
}

}  // namespace

void DownloadHost::addRoutes(Router& router) {
    for (const char* prefix : {"/downloads/", "/faq/", "/flags/", "/uploads/"}) {
        router.addPrefix("GET", QString::fromLatin1(prefix),
                         [this](const HttpRequestData& r) { return serve(r); });
    }
}

DownloadHost::Archive DownloadHost::archive(const QString& type, const QString& versionName,
                                            qint64 payloadBytes) {
    // Encoding turns a slash in a name into "%2F", so it adds no path level. Both parts go in with
    // one arg call, as with chained calls the "%2" in the first could be taken for the second
    // placeholder.
    const QString path = QStringLiteral("/downloads/nuvro-%1-%2.zip")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(type)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(versionName)));
    // The payload size is not part of the path, so a later call for the same type and version gets
    // the archive already made, whatever size it asks for.
    return describe(path, [&] { return makeArchive(type, versionName, payloadBytes); });
}

DownloadHost::Archive DownloadHost::describe(const QString& path,
                                             const std::function<QByteArray()>& make) {
    auto it = files_.find(path);
    // Empty bytes mean that an earlier attempt failed, so the archive is tried again. Once made it
    // is kept, and later changes to an update tree do not alter it.
    if (it == files_.end() || it->bytes.isEmpty()) {
        it = files_.insert(path, {"application/zip", make()});
    }
    return {
        baseUrl_ + path, it->bytes.size(),
        QString::fromLatin1(QCryptographicHash::hash(it->bytes, QCryptographicHash::Md5).toHex())};
}

std::optional<DownloadHost::Archive> DownloadHost::updateTreeArchive() {
    if (updateTree_.isEmpty()) {
        return std::nullopt;
    }
    const QString path = QStringLiteral("/downloads/nuvro-update-%1.zip")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(updateVersionName_)));
    return describe(path, [this] { return treeArchive(updateTree_); });
}

QString DownloadHost::storeUpload(const QString& folder, const QString& fileName,
                                  const QByteArray& contentType, const QByteArray& bytes) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString safeName = fileName;
    // Replacing everything outside the allowed characters keeps the name to one path segment:
    // "../a b.png" becomes ".._a_b.png".
    safeName.replace(unsafe, QStringLiteral("_"));
    // The number grows with the files kept, so two uploads of the same name get different paths.
    // With four files stored, "a.png" in the folder "x" becomes "/uploads/x/5-a.png".
    const QString path = QStringLiteral("/uploads/%1/%2-%3")
                             .arg(folder)
                             .arg(files_.size() + 1)
                             .arg(safeName.isEmpty() ? QStringLiteral("picture") : safeName);
    // The type sent with the upload is preferred; the name's ending decides only when none was
    // sent.
    files_.insert(path, {contentType.isEmpty() ? contentTypeOf(safeName) : contentType, bytes});
    return baseUrl_ + path;
}

std::optional<DownloadHost::File> DownloadHost::picture(const QString& path) {
    // The patterns cover the whole path, so "/flags/de.png" gives the code "de", while longer or
    // upper-case codes draw nothing.
    static const QRegularExpression flagPath(QStringLiteral("^/flags/([a-z]{2})\\.png$"));
    static const QRegularExpression faqPath(QStringLiteral("^/faq/([a-z]+[0-9])\\.png$"));
    if (const auto match = flagPath.match(path); match.hasMatch()) {
        return File{"image/png", Pictures::flag(match.captured(1))};
    }
    if (const auto match = faqPath.match(path); match.hasMatch()) {
        const QByteArray bytes = Pictures::helpTopic(match.captured(1));
        // No bytes means that there is no picture for this topic, and the request then ends as not
        // found.
        if (!bytes.isEmpty()) {
            return File{"image/png", bytes};
        }
    }
    return std::nullopt;
}

HttpReply DownloadHost::serve(const HttpRequestData& request) {
    auto it = files_.constFind(request.path);
    if (it == files_.constEnd()) {
        const auto made = picture(request.path);
        if (!made) {
            return Envelope::error(404, "ERR_NOT_FOUND",
                                   QStringLiteral("No such file: %1").arg(request.path));
        }
        // A drawn picture is kept under its path, so the next request for it is answered from the
        // map.
        it = files_.insert(request.path, *made);
    }
    return HttpReply::file(it->contentType, it->bytes);
}
