#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The ciphers the service shares with the client: AES-128-CBC with PKCS#7 padding (passwords in
// requests, the sign-in code, the location answer) and MD5 as lowercase hexadecimal text. Keys
// and IVs are the UTF-8 bytes of 16-character texts from the shared settings.
namespace ServiceCipher {

// The ciphertext alone, without the IV; empty when the key or IV is not 16 bytes.
QByteArray encrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv);
// The plaintext, or absent when the bytes are not a ciphertext of this key (bad length or
// padding) or the key or IV is not 16 bytes.
std::optional<QByteArray> decrypt(const QByteArray& cipher, const QByteArray& key,
                                  const QByteArray& iv);
// Standard Base64 with padding in, plaintext out; absent for text that is not Base64 or does not
// decrypt.
std::optional<QByteArray> decryptBase64(const QString& text, const QByteArray& key,
                                        const QByteArray& iv);
QString md5Hex(const QByteArray& bytes);

}  // namespace ServiceCipher
