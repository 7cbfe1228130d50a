#pragma once

#include <QByteArray>
#include <optional>

// AES-256-GCM sealing of small blobs under a 32-byte key. A sealed blob is the 12-byte random
// nonce, the 16-byte tag and the ciphertext, in that order, so it carries all it needs to open.
class AesGcm {
public:
    static constexpr int kKeySize = 32;

    // Empty optional when the key has the wrong size or the cipher fails.
    static std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& plain);
    // Empty optional when the blob is too short, was changed, or was sealed under another key.
    static std::optional<QByteArray> open(const QByteArray& key, const QByteArray& sealed);
    // `size` bytes from the system's secure random source; empty when it fails.
    static QByteArray randomBytes(int size);
};
