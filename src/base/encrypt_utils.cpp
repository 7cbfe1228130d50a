/*
 * Turns text into Base64 of AES-CBC ciphertext and back, and makes MD5 digests. The text functions
 * wrap the byte functions: encryption goes from UTF-8 bytes through the cipher to Base64,
 * decryption the other way round. The fixed key and IV are read from AppConfig at each call, and a
 * text opens again only under the values that sealed it. getAESSecret() makes a key text of the
 * length that aesDecryptWithKeyOffset() takes.
 */
#include "base/encrypt_utils.h"

#include "config/app_config.h"

#include <openssl/evp.h>
#include <QCryptographicHash>
#include <memory>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The key length in bytes picks the AES variant; null for other lengths makes both callers give
// up.
const EVP_CIPHER* cipherFor(const QByteArray& key) {
    switch (key.size()) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

QByteArray fixedKey() {
    return AppConfig::instance().environment.aesKey.toUtf8();
}
QByteArray fixedIv() {
    return AppConfig::instance().environment.aesIv.toUtf8();
}

}  // namespace

// An empty result means failure: padding adds 1 to 16 bytes, so even an empty text encrypts to 16.
QByteArray EncryptUtils::aesEncryptBytes(const QByteArray& plain, const QByteArray& key,
                                         const QByteArray& iv) {
    const EVP_CIPHER* cipher = cipherFor(key);
    if (!cipher || iv.size() != 16) {
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Room for the largest padding: 5 bytes become 16, and 16 bytes become 32.
    QByteArray out(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), cipher, nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                            &tail) != 1) {
        return {};
    }
    // Update writes whole blocks and the final step the padded rest: for 20 bytes that is 16 and
    // 16, so 32 in all.
    out.resize(written + tail);
    return out;
}

// `ok` must not be null. It is needed because an empty result may also be a correctly decrypted
// empty text.
QByteArray EncryptUtils::aesDecryptBytes(const QByteArray& cipherText, const QByteArray& key,
                                         const QByteArray& iv, bool* ok) {
    *ok = false;
    const EVP_CIPHER* cipher = cipherFor(key);
    // Padded CBC ciphertext is at least one block and a whole number of blocks.
    if (!cipher || iv.size() != 16 || cipherText.isEmpty() || cipherText.size() % 16 != 0) {
        return {};
    }
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(cipherText.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), cipher, nullptr,
                           reinterpret_cast<const unsigned char*>(key.constData()),
                           reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipherText.constData()),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written,
                            &tail) != 1) {
        return {};
    }
    // The final step strips the padding, so the length is known only now: a ciphertext of 32 bytes
    // gives 16 to 31.
    out.resize(written + tail);
    *ok = true;
    return out;
}

QString EncryptUtils::aesEncrypt(const QString& text) {
    return QString::fromLatin1(aesEncryptBytes(text.toUtf8(), fixedKey(), fixedIv()).toBase64());
}

QString EncryptUtils::aesDecrypt(const QString& text) {
    return aesDecryptWithKeyOffset(QString::fromUtf8(fixedKey()), text);
}

QString EncryptUtils::aesDecryptWithKeyOffset(const QString& keyText, const QString& text) {
    // Strict decoding: by default Qt skips characters that are not Base64, which would hide
    // damaged input.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return QString();
    }
    bool ok = false;
    const QByteArray plain = aesDecryptBytes(*decoded, keyText.toUtf8(), fixedIv(), &ok);
    // A failure and an encrypted empty text both read as an empty string here.
    return ok ? QString::fromUtf8(plain) : QString();
}

std::optional<QString> EncryptUtils::getAESSecret(const std::optional<QString>& userUuid) {
    if (!userUuid || userUuid->isEmpty()) {
        return std::nullopt;
    }
    // The hex digest has 32 ASCII characters; its first 16 are also 16 bytes, which selects
    // AES-128.
    return md5Encrypt(QString::fromUtf8(fixedKey()) + *userUuid).left(16);
}

QString EncryptUtils::md5Encrypt(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}
