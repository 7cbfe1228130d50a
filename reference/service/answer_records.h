#pragma once

#include "service_json.h"

#include <initializer_list>

// The records the service answers with, built from what it keeps (the fixture and the state):
// each has exactly the members the API gives it, in the API's order, and a member the state does
// not hold is written as null. Values keep the JSON types the state holds them in.
namespace AnswerRecords {

// An object with `members` of `source`, in the order given.
Json pick(const Json& source, std::initializer_list<const char*> members);

// The public-IP record (the answer body itself, without an envelope).
Json ipInfo(const Json& stored);
// One location of the location answer; `favorite` is its "isFavorite".
Json location(const Json& stored, bool favorite);
// The connection configuration with its proxies, TUN, DNS and speed-test objects.
Json connectionConfig(const Json& stored);

}  // namespace AnswerRecords
