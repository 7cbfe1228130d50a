#pragma once

#include "envelope.h"
#include "shared_settings.h"

#include <variant>

// Reading the members of a JSON request body, with the envelope answer for what is missing.
namespace RequestFields {

// The body as an object, or the 400 answer.
std::variant<Json, HttpReply> object(const HttpRequestData& request);
// A non-empty text member, or the 400 answer naming it.
std::variant<QString, HttpReply> text(const Json& body, const char* key);
// A password member: AES-encrypted by the client with the shared key, decrypted here; the 400
// answer when it is missing or does not decrypt.
std::variant<QString, HttpReply> password(const Json& body, const char* key,
                                          const SharedSettings::CipherKeys& keys);

}  // namespace RequestFields

// Unwraps a variant of value and answer inside a handler: returns the answer when there is one.
#define TAKE_OR_ANSWER(name, expression)                       \
    auto name##_result = (expression);                         \
    if (auto* answer = std::get_if<HttpReply>(&name##_result)) \
        return *answer;                                        \
    auto name = std::move(std::get<0>(name##_result))
