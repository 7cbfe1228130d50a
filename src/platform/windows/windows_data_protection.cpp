/*
 * Supplies createDataProtection() with an implementation that forwards both directions to
 * WindowsUserDataProtection. Preparation has nothing to set up and answers true at once; an absent
 * result from either direction reaches the caller unchanged.
 */
#include "platform/data_protection.h"
#include "platform/windows/windows_user_data_protection.h"

namespace {

// The system's per-user protection needs no key of ours.
class WindowsDataProtection : public DataProtection {
public:
    QCoro::Task<bool> prepare() override { co_return true; }
    std::optional<QByteArray> protect(const QByteArray& plain) override {
        return WindowsUserDataProtection::protect(plain);
    }
    std::optional<QByteArray> unprotect(const QByteArray& sealed) override {
        return WindowsUserDataProtection::unprotect(sealed);
    }
};

}  // namespace

std::unique_ptr<DataProtection> createDataProtection() {
    return std::make_unique<WindowsDataProtection>();
}
