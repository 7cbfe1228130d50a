/*
 * Adapts the Win32 data protection, which works on standard strings, to Qt byte arrays. Input is
 * passed as a view without copying, output is copied into a new array, and an absent result stays
 * absent.
 */
#include "platform/windows/windows_user_data_protection.h"

#include "platform/windows/win32/windows_data_protection.h"

namespace {

std::optional<QByteArray> toBytes(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Borrows the bytes: the array must outlive the view and stay unchanged meanwhile. The explicit
// length keeps embedded zero bytes.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

}  // namespace

std::optional<QByteArray> WindowsUserDataProtection::protect(const QByteArray& plain) {
    return toBytes(WindowsDataProtection::protect(view(plain)));
}

std::optional<QByteArray> WindowsUserDataProtection::unprotect(const QByteArray& protectedBytes) {
    return toBytes(WindowsDataProtection::unprotect(view(protectedBytes)));
}
