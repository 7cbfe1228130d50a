/*
 * Installs a process-wide protection that seals data with AES-GCM under a random key held in
 * memory, and removes it on destruction. Each object draws its own key, so data sealed during one
 * scope cannot be opened in a later one.
 */
#include "support/test_data_protection.h"

#include "base/aes_gcm.h"
#include "platform/user_data_protection.h"

namespace {

class KeyProtection : public DataProtection {
public:
    QCoro::Task<bool> prepare() override { co_return true; }
    std::optional<QByteArray> protect(const QByteArray& plain) override {
        return AesGcm::seal(key_, plain);
    }
    std::optional<QByteArray> unprotect(const QByteArray& sealed) override {
        return AesGcm::open(key_, sealed);
    }

private:
    QByteArray key_ = AesGcm::randomBytes(AesGcm::kKeySize);
};

}  // namespace

ScopedDataProtection::ScopedDataProtection() {
    UserDataProtection::install(std::make_unique<KeyProtection>());
}

ScopedDataProtection::~ScopedDataProtection() {
    UserDataProtection::install(nullptr);
}
