#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

// The entries of a zip archive by name with their bytes (folders with empty bytes), read with
// libzip; absent when the file is not a readable archive.
std::optional<QMap<QString, QByteArray>> zipEntries(const QString& path);
// The same for an archive held in memory.
std::optional<QMap<QString, QByteArray>> zipEntries(const QByteArray& bytes);
