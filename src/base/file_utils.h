#pragma once

#include <QString>

// Static file operations shared by the log and the other services; all paths are full paths.
class FileUtils {
public:
    // The path itself; with `needCreate` the file and its missing parents are created when the
    // file does not exist, for the user alone. Returns false when it could not be created.
    static bool getFile(const QString& path, bool needCreate = false);
    // Replaces the whole content of the file as writePrivateFile does: a reader sees the old
    // content or the new one, never a part, and a failed write leaves the old content.
    static bool writeFile(const QString& text, const QString& path);
    // Replaces the whole content through a temporary file in the same folder, so that a reader
    // never sees half a file; the file is readable and writable by the user alone, and so are
    // the folders created on the way (the client's files hold tokens, passwords and logs).
    static bool writePrivateFile(const QByteArray& bytes, const QString& path);
    // Creates the folder (and missing parents) for the user alone; the configuration folder is
    // made the user's alone even when it already exists.
    static bool makePrivateDir(const QString& dir);
    // The whole text of the file, or the empty string when it does not exist.
    static QString readFile(const QString& path);
    // The sum of the sizes of all files below the directory; 0 when it does not exist.
    static qint64 lengthSyncOfDirectory(const QString& directory);
    // Removes the first `length` bytes of the file, keeping what was appended after them. A file
    // that is now shorter than `length` was emptied by someone else and is left alone. The kept
    // bytes are written before the file is cut, so a failure half-way duplicates, never loses.
    static bool dropHead(const QString& path, qint64 length);
    // Writes the bytes of a packaged asset (a resource path such as ":/assets/x") to `path`.
    static bool copyFile(const QString& asset, const QString& path);
};
