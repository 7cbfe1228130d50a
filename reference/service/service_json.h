#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// The service keeps its state and writes its answers as ordered JSON, like the client's records.
using Json = nlohmann::ordered_json;

inline QString jsonText(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}
inline std::string toStd(const QString& text) {
    return text.toStdString();
}
// A member of an object as text, or absent when it is missing or not a string.
inline std::optional<QString> textMember(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}
