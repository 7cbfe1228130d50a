#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

// Every record of the service is read and written through this JSON type: it keeps members in
// the order they were written, which the service and the core's configuration rely on.
using Json = nlohmann::ordered_json;

// Reading a required field that was never set. Readers that may meet a record decoded from a
// malformed answer guard their reads with a try block.
class UnsetFieldError : public std::logic_error {
public:
    UnsetFieldError() : std::logic_error("required field is unset") {}
};

// A required field of a record: it has no default, and a member that is missing or cannot be
// converted leaves it unset.
template <typename T>
class Required {
public:
    Required() = default;
    Required(T value) : value_(std::move(value)) {}  // NOLINT: assigned like the plain value

    Required& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    bool isSet() const { return value_.has_value(); }
    const T& get() const {
        if (!value_) {
            throw UnsetFieldError();
        }
        return *value_;
    }
    T& get() {
        if (!value_) {
            throw UnsetFieldError();
        }
        return *value_;
    }
    // The value when set; for readers that treat "unset" like "absent".
    const std::optional<T>& asOptional() const { return value_; }

    friend bool operator==(const Required&, const Required&) = default;

private:
    std::optional<T> value_;
};

inline Json toJsonText(const QString& text) {
    return Json(text.toStdString());
}
inline QString fromJsonText(const Json& json) {
    return QString::fromStdString(json.get<std::string>());
}
