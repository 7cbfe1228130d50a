#pragma once

#include "http_message.h"

// The service's envelope: "code", "msg", "success" and, on success, "data".
namespace Envelope {

inline constexpr const char* successCode = "SUCCESS";

// 200 with the envelope around `data` (absent data leaves the member out).
HttpReply ok(const std::optional<Json>& data = std::nullopt, bool withRequestId = false);
// An error answer: `status` with the envelope's code and message.
HttpReply error(int status, const char* code, const QString& msg);
// The body of a success envelope, for answers built by hand.
Json body(const std::optional<Json>& data, bool withRequestId);

// Common failures.
HttpReply badRequest(const QString& msg);
HttpReply notJson();

}  // namespace Envelope
