#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// AES-128-CBC with PKCS#7 padding and Base64 text, and MD5. The key and IV texts are settings of
// the build (AppConfig's environment).
class EncryptUtils {
public:
    // Base64 of the ciphertext of the UTF-8 bytes of `text` under the fixed key and IV.
    static QString aesEncrypt(const QString& text);
    // The inverse of aesEncrypt; malformed UTF-8 becomes the replacement character. Text that is
    // not valid Base64 or not a valid ciphertext gives the empty string.
    static QString aesDecrypt(const QString& text);
    // As aesDecrypt, with the UTF-8 bytes of `keyText` (16 characters) as the key.
    static QString aesDecryptWithKeyOffset(const QString& keyText, const QString& text);
    // The per-user key text of the encrypted location answer: the first 16 characters of the MD5
    // of the fixed key text followed by the user's uuid. Empty without a signed-in user's uuid.
    static std::optional<QString> getAESSecret(const std::optional<QString>& userUuid);
    // Lower-case hex MD5 of the UTF-8 bytes of `text`.
    static QString md5Encrypt(const QString& text);

    static QByteArray aesEncryptBytes(const QByteArray& plain, const QByteArray& key,
                                      const QByteArray& iv);
    // Empty optional-like result: `ok` false when the ciphertext does not decrypt.
    static QByteArray aesDecryptBytes(const QByteArray& cipher, const QByteArray& key,
                                      const QByteArray& iv, bool* ok);
};
