/*
 * Walks two ordered JSON trees side by side and describes the first place where they part.
 * jsonDifference settles nulls and types, then hands objects and arrays to their helpers, which
 * call it again for each child with a longer path such as $.items[2].name. The first non-empty
 * text goes straight back up through the callers, so later differences go unreported. The
 * declaration ahead of the helpers lets them call jsonDifference before its body, and it alone
 * carries the default path.
 */
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// How two JSON values are compared: member names and their order and JSON types always count
// (integers are one type, signed or not); `values` also compares the values, `shape` lets a null
// stand for any type and compares every element of a list with the first expected element.
enum class JsonCompare { values, shape };

// Where `actual` first parts from `expected` (a path from `path`, and what differs); empty when
// they agree.
inline QString jsonDifference(const nlohmann::ordered_json& expected,
                              const nlohmann::ordered_json& actual, JsonCompare compare,
                              const QString& path = QStringLiteral("$"));

namespace json_difference_detail {

using Json = nlohmann::ordered_json;

inline QString kind(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return QStringLiteral("null");
        case Json::value_t::boolean:
            return QStringLiteral("boolean");
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return QStringLiteral("integer");
        case Json::value_t::number_float:
            return QStringLiteral("floating point");
        case Json::value_t::string:
            return QStringLiteral("string");
        case Json::value_t::array:
            return QStringLiteral("array");
        case Json::value_t::object:
            return QStringLiteral("object");
        default:
            return QStringLiteral("other");
    }
}

inline QString text(const Json& value) {
    return QString::fromStdString(value.dump());
}

// ordered_json keeps members in insertion order, so stepping both iterators together checks names
// and order at once.
inline QString objectDifference(const Json& expected, const Json& actual, JsonCompare compare,
                                const QString& path) {
    auto want = expected.begin();
    auto got = actual.begin();
    for (int position = 1; want != expected.end() || got != actual.end(); ++position) {
        // The end tests come first so that key() is not called on an end iterator. With expected
        // members a, b and actual a alone, position 2 reports "missing", expected "b"; a surplus
        // member reports expected none.
        if (want == expected.end() || got == actual.end() || want.key() != got.key()) {
            return QStringLiteral("%1: member %2 is %3, expected %4")
                .arg(path)
                .arg(position)
                .arg(got == actual.end() ? QStringLiteral("missing")
                                         : QString::fromStdString('"' + got.key() + '"'),
                     want == expected.end() ? QStringLiteral("none")
                                            : QString::fromStdString('"' + want.key() + '"'));
        }
        const QString inner =
            jsonDifference(*want, *got, compare, path + '.' + QString::fromStdString(want.key()));
        if (!inner.isEmpty()) {
            return inner;
        }
        ++want;
        ++got;
    }
    return {};
}

inline QString arrayDifference(const Json& expected, const Json& actual, JsonCompare compare,
                               const QString& path) {
    // Equal sizes are also what keeps expected[i] in range in the loop below.
    if (compare == JsonCompare::values && expected.size() != actual.size()) {
        return QStringLiteral("%1: %2 elements, expected %3")
            .arg(path)
            .arg(actual.size())
            .arg(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // An empty expected list says nothing about its elements, so shape accepts whatever the
        // actual list holds; front() must not be called on it.
        if (compare == JsonCompare::shape && expected.empty()) {
            break;
        }
        const Json& want = compare == JsonCompare::shape ? expected.front() : expected[i];
        const QString inner =
            jsonDifference(want, actual[i], compare, QStringLiteral("%1[%2]").arg(path).arg(i));
        if (!inner.isEmpty()) {
            return inner;
        }
    }
    return {};
}

}  // namespace json_difference_detail

inline QString jsonDifference(const nlohmann::ordered_json& expected,
                              const nlohmann::ordered_json& actual, JsonCompare compare,
                              const QString& path) {
    using namespace json_difference_detail;
    // The allowance goes one way: an expected null with a non-null actual still fails the type
    // check below.
    if (compare == JsonCompare::shape && actual.is_null()) {
        return {};
    }
    if (kind(expected) != kind(actual)) {
        // All five texts go into one arg call, so a percent sign inside dumped JSON is not taken
        // for a placeholder.
        return QStringLiteral("%1: %2 %3, expected %4 %5")
            .arg(path, kind(actual), text(actual), kind(expected), text(expected));
    }
    if (expected.is_object()) {
        return objectDifference(expected, actual, compare, path);
    }
    if (expected.is_array()) {
        return arrayDifference(expected, actual, compare, path);
    }
    // Only scalars of the same kind get here, and for shape that is already agreement.
    if (compare == JsonCompare::values && expected != actual) {
        return QStringLiteral("%1: %2, expected %3").arg(path, text(actual), text(expected));
    }
    return {};
}
