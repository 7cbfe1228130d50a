/*
 * Seals and opens byte arrays with AES-256-GCM through OpenSSL. seal() draws a new nonce for each
 * blob and puts nonce, tag and ciphertext together; open() cuts them apart at the same fixed
 * offsets and returns the plain bytes only after the tag has matched. Each call has its own cipher
 * context, freed on every return path by the unique_ptr.
 */
#include "base/aes_gcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <memory>

namespace {

constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The non-const overload gives a writable buffer, detached from other copies of the array; the
// const one never copies.
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}
const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

QByteArray AesGcm::randomBytes(int size) {
    QByteArray out(size, Qt::Uninitialized);
    if (RAND_bytes(bytes(out), size) != 1) {
        return {};
    }
    return out;
}

std::optional<QByteArray> AesGcm::seal(const QByteArray& key, const QByteArray& plain) {
    if (key.size() != kKeySize) {
        return std::nullopt;
    }
    const QByteArray nonce = randomBytes(kNonceSize);
    // An empty nonce means that the random source failed; nothing is sealed without one.
    if (nonce.isEmpty()) {
        return std::nullopt;
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // GCM does not pad, so the extra room is cut off again below: 5 plain bytes give 5 cipher
    // bytes and a blob of 12 + 16 + 5 = 33.
    QByteArray cipher(plain.size() + kTagSize, Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    // The order matters: cipher, nonce length, then key and nonce. The tag can be read only after
    // the final step.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), bytes(cipher), &written, bytes(plain),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + written, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytes(tag)) != 1) {
        return std::nullopt;
    }
    cipher.resize(written + tail);
    return nonce + tag + cipher;
}

std::optional<QByteArray> AesGcm::open(const QByteArray& key, const QByteArray& sealed) {
    // A blob of exactly 28 bytes passes: it is nonce and tag around an empty text.
    if (key.size() != kKeySize || sealed.size() < kNonceSize + kTagSize) {
        return std::nullopt;
    }
    const QByteArray nonce = sealed.left(kNonceSize);
    QByteArray tag = sealed.mid(kNonceSize, kTagSize);
    const QByteArray cipher = sealed.mid(kNonceSize + kTagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size() + kTagSize, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    // The update step already writes plain bytes before they are verified. The final step compares
    // the tag, which must be set before it, and on a mismatch the buffer is dropped.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, bytes(cipher),
                          static_cast<int>(cipher.size())) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytes(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &tail) != 1) {
        return std::nullopt;
    }
    plain.resize(written + tail);
    return plain;
}
