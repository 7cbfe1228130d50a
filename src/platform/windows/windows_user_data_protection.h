#pragma once

#include <QByteArray>
#include <optional>

// The current user's data protection on Windows (the system's per-user protection interface),
// for the user file and the remembered password: bytes that only this Windows account reads.
class WindowsUserDataProtection {
public:
    // Absent when the system refuses.
    static std::optional<QByteArray> protect(const QByteArray& plain);
    // Absent for anything that is not an intact protected form of this user, including the
    // plain JSON of a user file that an earlier version wrote.
    static std::optional<QByteArray> unprotect(const QByteArray& protectedBytes);
};
