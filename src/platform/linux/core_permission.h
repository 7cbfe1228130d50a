#pragma once

#include <QByteArray>
#include <QString>

// Whether a core started by this client may create and configure its TUN adapter, which takes
// CAP_NET_ADMIN. Asked before a start in TUN mode, so that a core which could only fail is not
// started and the user is told at once.
class CorePermission {
public:
    // For the core at `exePath`, from this process's capabilities and the file's own.
    static bool canManageAdapters(const QString& exePath);
    // The same from the texts it is read from: `status` as /proc/self/status gives it and
    // `fileCapability` the bytes of the file's "security.capability" attribute (empty when it
    // has none).
    static bool grants(const QByteArray& status, const QByteArray& fileCapability);
    // The operation log's line when the permission is missing.
    static QString missingPermissionText(const QString& exePath);
};
