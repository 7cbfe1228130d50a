#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// Outside JSON (answers of the service, files on disk) is read through here. A document nested
// deeper than this is refused before it is decoded: printing or freeing one recurses once per
// level, and a hostile answer of a few kilobytes would end the client.
inline constexpr int maxJsonDepth = 64;

// The document of `text`, or a discarded value when it is not JSON or is nested too deeply.
nlohmann::ordered_json parseJsonText(std::string_view text);
