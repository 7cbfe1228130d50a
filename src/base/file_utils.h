#pragma once

#include <QString>

// Static file operations shared by the log and the other services; all paths are full paths.
class FileUtils {
public:
    // The path itself; with `needCreate` the file and its missing parents are created when the
    // file does not exist. Returns false when it could not be created.
    static bool getFile(const QString& path, bool needCreate = false);
    // Creates the file (and parents) when missing, then replaces its whole content.
    static bool writeFile(const QString& text, const QString& path);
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
