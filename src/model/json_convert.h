#pragma once

#include "model/json_value.h"

#include <QDateTime>
#include <QString>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name under which a value type is converted: the service's own names for the scalar types,
// the record's type name for records.
template <typename T>
struct JsonTypeName;
template <>
struct JsonTypeName<QString> {
    static constexpr std::string_view value = "String";
};
template <>
struct JsonTypeName<qint64> {
    static constexpr std::string_view value = "int";
};
template <>
struct JsonTypeName<double> {
    static constexpr std::string_view value = "double";
};
template <>
struct JsonTypeName<bool> {
    static constexpr std::string_view value = "bool";
};
template <>
struct JsonTypeName<QDateTime> {
    static constexpr std::string_view value = "DateTime";
};
// Any JSON value, kept as it is.
template <>
struct JsonTypeName<Json> {
    static constexpr std::string_view value = "Map";
};
template <typename T>
requires requires {
    T::typeName;
}
struct JsonTypeName<T> {
    static constexpr std::string_view value = T::typeName;
};

// The type-directed converter behind every record decoder. A member of the wrong JSON type is
// converted where the conversion table allows it and dropped otherwise; nothing throws out of
// convert or convertListNotNull.
class JsonConvert {
public:
    using Decoder = std::function<std::any(const Json&)>;

    // The shared instance, with every record of the client registered.
    static JsonConvert& instance();

    template <typename T>
    static std::optional<T> convert(const Json& value) {
        if (value.is_null()) {
            return std::nullopt;
        }
        if (auto same = unchanged<T>(value)) {
            return same;
        }
        try {
            return convertByName<T>(value);
        } catch (const std::exception& error) {
            printFailure(JsonTypeName<T>::value, error.what());
            return std::nullopt;
        }
    }

    template <typename T>
    static std::optional<std::vector<T>> convertListNotNull(const Json& value) {
        if (value.is_null()) {
            return std::nullopt;
        }
        try {
            if (!value.is_array()) {
                throw std::runtime_error("value is not a list: " + value.dump());
            }
            std::vector<T> list;
            list.reserve(value.size());
            for (const Json& element : value) {
                std::optional<T> converted = convert<T>(element);
                if (!converted) {
                    throw std::runtime_error("null element in " + value.dump());
                }
                list.push_back(std::move(*converted));
            }
            return list;
        } catch (const std::exception& error) {
            printFailure(JsonTypeName<T>::value, error.what());
            return std::vector<T>();
        }
    }

    // Registers a record's fromJson under its type name.
    template <typename R>
    void registerRecord() {
        decoders_[std::string(R::typeName)] = [](const Json& json) -> std::any {
            return R::fromJson(json);
        };
    }
    bool isRegistered(std::string_view typeName) const;
    std::vector<std::string> registeredNames() const;

    // The text form that the scalar conversions start from: a string as it is, anything else as
    // its JSON encoding.
    static QString textForm(const Json& value);
    static std::optional<qint64> parseInt(const QString& text);
    static double parseDouble(const QString& text);
    static bool parseBool(const QString& text);
    static QDateTime parseDateTime(const QString& text);

private:
    JsonConvert();

    template <typename T>
    static std::optional<T> unchanged(const Json& value) {
        if constexpr (std::is_same_v<T, QString>) {
            if (value.is_string()) {
                return fromJsonText(value);
            }
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (value.is_number_integer() &&
                !(value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
                return value.get<qint64>();
            }
        } else if constexpr (std::is_same_v<T, double>) {
            if (value.is_number_float()) {
                return value.get<double>();
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value.is_boolean()) {
                return value.get<bool>();
            }
        } else if constexpr (std::is_same_v<T, Json>) {
            return value;
        }
        return std::nullopt;
    }

    template <typename T>
    static std::optional<T> convertByName(const Json& value) {
        if constexpr (std::is_same_v<T, QString>) {
            return textForm(value);
        } else if constexpr (std::is_same_v<T, qint64>) {
            return parseInt(textForm(value));
        } else if constexpr (std::is_same_v<T, double>) {
            return parseDouble(textForm(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return parseBool(textForm(value));
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            return parseDateTime(textForm(value));
        } else if constexpr (std::is_same_v<T, Json>) {
            return value;
        } else {
            return std::any_cast<T>(instance().decodeRecord(T::typeName, value));
        }
    }

    std::any decodeRecord(std::string_view typeName, const Json& value) const;
    static void printFailure(std::string_view typeName, const char* error);

    std::map<std::string, Decoder, std::less<>> decoders_;
};
