#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// The text member `key` of `json` (a request or answer the service recorded); empty when it is
// absent or not a text.
inline QString jsonText(const nlohmann::ordered_json& json, const char* key) {
    return json.contains(key) && json[key].is_string()
               ? QString::fromStdString(json[key].get<std::string>())
               : QString();
}
