/*
 * Turns a JSON request body into checked values. Each reader gives either the value or a finished
 * error reply; the value is the first alternative of the variant, which TAKE_OR_ANSWER relies on.
 */
#include "request_fields.h"

#include "service_cipher.h"

namespace RequestFields {

std::variant<Json, HttpReply> object(const HttpRequestData& request) {
    auto body = request.jsonBody();
    if (!body) {
        return Envelope::notJson();
    }
    return std::move(*body);
}

std::variant<QString, HttpReply> text(const Json& body, const char* key) {
    const auto value = textMember(body, key);
    if (!value || value->trimmed().isEmpty()) {
        return Envelope::badRequest(
            QStringLiteral("\"%1\" is missing or empty").arg(QLatin1String(key)));
    }
    return value->trimmed();
}

std::variant<QString, HttpReply> password(const Json& body, const char* key,
                                          const SharedSettings::CipherKeys& keys) {
    // Unlike text(), this doesn't trim, so the value is decrypted exactly as sent.
    const auto value = textMember(body, key);
    if (!value || value->isEmpty()) {
        return Envelope::badRequest(
            QStringLiteral("\"%1\" is missing or empty").arg(QLatin1String(key)));
    }
    // A failed decryption and an encrypted empty password both end as an empty string and get the
    // same 400.
    const QString plain = QString::fromUtf8(
        ServiceCipher::decryptBase64(*value, keys.key, keys.iv).value_or(QByteArray()));
    if (plain.isEmpty()) {
        return Envelope::badRequest(
            QStringLiteral("\"%1\" is not an encrypted password").arg(QLatin1String(key)));
    }
    return plain;
}

}  // namespace RequestFields
