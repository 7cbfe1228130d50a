#include "platform/linux/core_permission.h"

#include <sys/xattr.h>

#include <QFile>
#include <QtEndian>
#include <optional>

namespace {

constexpr int kNetAdmin = 12;  // CAP_NET_ADMIN
constexpr quint32 kEffectiveFlag = 0x000001;
constexpr quint32 kRevisionMask = 0xFF000000;
// Revisions 1 to 3 of the attribute all start with the same first capability word.
constexpr quint32 kRevision1 = 0x01000000;
constexpr quint32 kRevision3 = 0x03000000;

// The value of a "Name:\t..." line of the status text.
QByteArray statusField(const QByteArray& status, const QByteArray& name) {
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(name + ':')) {
            return line.mid(name.size() + 1).trimmed();
        }
    }
    return {};
}

bool hasNetAdmin(const QByteArray& hexMask) {
    bool ok = false;
    const qulonglong mask = hexMask.toULongLong(&ok, 16);
    return ok && ((mask >> kNetAdmin) & 1U) != 0;
}

// Permitted and inheritable bits of the file's first capability word, and its effective flag.
struct FileCapability {
    bool permitted = false;
    bool inheritable = false;
    bool effective = false;
};

std::optional<FileCapability> parseFileCapability(const QByteArray& bytes) {
    if (bytes.size() < 12) {
        return std::nullopt;
    }
    const auto word = [&bytes](int offset) {
        return qFromLittleEndian<quint32>(bytes.constData() + offset);
    };
    const quint32 magic = word(0);
    const quint32 revision = magic & kRevisionMask;
    if (revision < kRevision1 || revision > kRevision3) {
        return std::nullopt;
    }
    constexpr quint32 bit = 1U << kNetAdmin;
    return FileCapability{(word(4) & bit) != 0, (word(8) & bit) != 0,
                          (magic & kEffectiveFlag) != 0};
}

}  // namespace

bool CorePermission::grants(const QByteArray& status, const QByteArray& fileCapability) {
    // A capability the process keeps across every exec.
    if (hasNetAdmin(statusField(status, "CapAmb"))) {
        return true;
    }
    const bool bounded = hasNetAdmin(statusField(status, "CapBnd"));
    // Root gains every capability of its bounding set at exec.
    const QByteArray uids = statusField(status, "Uid").simplified();
    if (uids.split(' ').value(1) == "0" && bounded) {
        return true;
    }
    // The file's own capabilities take effect at exec unless "no new privileges" is set.
    if (statusField(status, "NoNewPrivs") == "1") {
        return false;
    }
    const auto file = parseFileCapability(fileCapability);
    if (!file || !file->effective) {
        return false;
    }
    const bool inherited = file->inheritable && hasNetAdmin(statusField(status, "CapInh"));
    return (file->permitted && bounded) || inherited;
}

bool CorePermission::canManageAdapters(const QString& exePath) {
    QFile statusFile(QStringLiteral("/proc/self/status"));
    const QByteArray status =
        statusFile.open(QIODevice::ReadOnly) ? statusFile.readAll() : QByteArray();
    QByteArray capability(64, '\0');
    const QByteArray path = QFile::encodeName(exePath);
    const ssize_t size =
        getxattr(path.constData(), "security.capability", capability.data(), capability.size());
    capability.resize(size > 0 ? size : 0);
    return grants(status, capability);
}

QString CorePermission::missingPermissionText(const QString& exePath) {
    return QStringLiteral(
               "TUN mode needs the permission to manage network adapters "
               "(CAP_NET_ADMIN), which the core lacks; the package grants it when it "
               "is installed, or run \"setcap cap_net_admin+ep ") +
           exePath + QStringLiteral("\" as root. The core was not started.");
}
