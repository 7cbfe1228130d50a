#pragma once

#include <QFile>
#include <QString>

// The rights the client's private files and folders have: the user's alone.
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerDir = kOwnerFile | QFile::ExeOwner;

// The rights as the owner, the group and others see them (the "user" bits mirror the owner's).
inline QFile::Permissions rightsOf(const QString& path) {
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}
