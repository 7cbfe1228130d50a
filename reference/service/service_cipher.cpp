/*
 * Encrypts and decrypts byte arrays with AES-128 in CBC mode through OpenSSL, and computes MD5
 * digests as text. Both directions share one routine; the public functions add the input checks
 * and decide how a failure is shown.
 */
#include "service_cipher.h"

#include <openssl/evp.h>

#include <QCryptographicHash>
#include <memory>

namespace ServiceCipher {

namespace {

// The AES block size, which is also the length of an AES-128 key and of the CBC initialisation
// vector.
constexpr int blockBytes = 16;

std::optional<QByteArray> run(bool encrypting, const QByteArray& input, const QByteArray& key,
                              const QByteArray& iv) {
    if (key.size() != blockBytes || iv.size() != blockBytes) {
        return std::nullopt;
    }
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.constData()),
                                      reinterpret_cast<const unsigned char*>(iv.constData()),
                                      encrypting ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes when encrypting, so one extra block is enough: 5 bytes become 16,
    // and 16 become 32.
    QByteArray out(input.size() + blockBytes, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), target, &written,
                         reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), target + written, &last) != 1) {
        return std::nullopt;
    }
    // Cuts the array to the bytes really produced; the rest is uninitialised.
    out.resize(written + last);
    return out;
}

}  // namespace

QByteArray encrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv) {
    // Padding makes a successful result at least 16 bytes long, so an empty one means failure.
    return run(true, plain, key, iv).value_or(QByteArray());
}

std::optional<QByteArray> decrypt(const QByteArray& cipher, const QByteArray& key,
                                  const QByteArray& iv) {
    // Padded CBC output is one or more whole blocks.
    if (cipher.isEmpty() || cipher.size() % blockBytes != 0) {
        return std::nullopt;
    }
    return run(false, cipher, key, iv);
}

std::optional<QByteArray> decryptBase64(const QString& text, const QByteArray& key,
                                        const QByteArray& iv) {
    // Characters outside Latin-1 turn into "?", which Base64 doesn't contain, so such text is
    // refused as well.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    return decrypt(*decoded, key, iv);
}

QString md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace ServiceCipher
