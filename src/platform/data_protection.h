#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <memory>
#include <optional>

// The operating system's per-user data protection: what one user's client seals, only that
// user's client can open again. Each platform front provides one (PlatformFront).
class DataProtection {
public:
    virtual ~DataProtection() = default;

    // Gets ready to protect (for example fetches or creates the user's key); false when it
    // cannot, and then protect and unprotect fail.
    virtual QCoro::Task<bool> prepare() = 0;
    virtual std::optional<QByteArray> protect(const QByteArray& plain) = 0;
    virtual std::optional<QByteArray> unprotect(const QByteArray& sealed) = 0;
};
