#pragma once

#include "model/json_convert.h"

#include <tuple>

// One member of a record: its JSON name and the field that holds it.
template <typename R, typename M>
struct FieldDef {
    const char* name;
    M R::*member;
};

template <typename R, typename M>
constexpr FieldDef<R, M> field(const char* name, M R::*member) {
    return {name, member};
}

namespace record_codec {

template <typename T>
struct IsVector : std::false_type {};
template <typename E>
struct IsVector<std::vector<E>> : std::true_type {};

// A list member keeps the elements that convert; one that is not a list at all is dropped.
template <typename T>
std::optional<T> decodeMember(const Json& value) {
    if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        if (!value.is_array()) {
            return std::nullopt;
        }
        T list;
        for (const Json& element : value) {
            if (auto converted = JsonConvert::convert<Element>(element)) {
                list.push_back(std::move(*converted));
            }
        }
        return list;
    } else {
        return JsonConvert::convert<T>(value);
    }
}

template <typename T>
void readInto(std::optional<T>& field, const Json& value) {
    field = decodeMember<T>(value);
}
template <typename T>
void readInto(Required<T>& field, const Json& value) {
    if (auto converted = decodeMember<T>(value)) {
        field = std::move(*converted);
    }
}
// A field with a default keeps it unless the member converts.
template <typename T>
void readInto(T& field, const Json& value) {
    if (auto converted = decodeMember<T>(value)) {
        field = std::move(*converted);
    }
}

inline Json encode(const QString& value) {
    return toJsonText(value);
}
inline Json encode(qint64 value) {
    return value;
}
inline Json encode(double value) {
    return value;
}
inline Json encode(bool value) {
    return value;
}
inline Json encode(const QDateTime& value) {
    return toJsonText(value.toString(Qt::ISODateWithMs));
}
inline Json encode(const Json& value) {
    return value;
}
template <typename R>
requires requires(const R& r) {
    r.toJson();
}
Json encode(const R& record) {
    return record.toJson();
}
template <typename T>
Json encode(const std::vector<T>& list) {
    Json array = Json::array();
    for (const T& element : list) {
        array.push_back(encode(element));
    }
    return array;
}
template <typename T>
Json encode(const std::optional<T>& value) {
    return value ? encode(*value) : Json();
}
// An unset required field is written as null: the text form of a record must never fail.
template <typename T>
Json encode(const Required<T>& value) {
    return encode(value.asOptional());
}

}  // namespace record_codec

// The record conventions: fromJson reads each member through JsonConvert with the field's type,
// toJson writes every field under its JSON name in declaration order, and the text form is the
// compact JSON encoding. A record lists its members in a static `fields()`.
template <typename Derived>
struct Record {
    static Derived fromJson(const Json& json) {
        Derived record;
        if (!json.is_object()) {
            return record;
        }
        std::apply(
            [&](const auto&... def) { (readMember(json, def.name, record.*(def.member)), ...); },
            Derived::fields());
        return record;
    }

    Json toJson() const {
        Json json = Json::object();
        const auto& self = static_cast<const Derived&>(*this);
        std::apply(
            [&](const auto&... def) {
                ((json[def.name] = record_codec::encode(self.*(def.member))), ...);
            },
            Derived::fields());
        return json;
    }

    QString toString() const { return QString::fromStdString(toJson().dump()); }

    // Value equality over the JSON members; fields that are not part of the JSON do not count.
    friend bool operator==(const Derived& a, const Derived& b) { return a.toJson() == b.toJson(); }

private:
    template <typename M>
    static void readMember(const Json& json, const char* name, M& member) {
        const auto it = json.find(name);
        if (it != json.end()) {
            record_codec::readInto(member, *it);
        }
    }
};
