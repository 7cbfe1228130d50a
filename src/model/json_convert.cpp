/*
 * Holds the non-template half of the converter: the scalar parsers and the look-up of record
 * decoders. The convert template first takes a value that already has the right type, then sends
 * the rest here, scalars through textForm and records through decodeRecord. parseInt reports
 * failure as nullopt and parseBool accepts any text; the others throw, and convert catches that,
 * logs it through printFailure and returns nullopt.
 */
#include "model/json_convert.h"

#include <QDebug>
#include <cmath>
#include <limits>

QString JsonConvert::textForm(const Json& value) {
    return value.is_string() ? fromJsonText(value) : QString::fromStdString(value.dump());
}

std::optional<qint64> JsonConvert::parseInt(const QString& text) {
    bool ok = false;
    const qint64 integer = text.trimmed().toLongLong(&ok, 10);
    if (ok) {
        return integer;
    }
    // "12.7" fails the integer parse and becomes 12 here, "-12.7" becomes -12. The bound stays
    // below 2^63, about 9.22e18, because casting a double outside the qint64 range is undefined.
    try {
        // Truncated toward zero, as long as the result is a 64-bit integer.
        const double truncated = std::trunc(parseDouble(text));
        if (std::isfinite(truncated) && std::abs(truncated) < 9.2e18) {
            return static_cast<qint64>(truncated);
        }
    } catch (const std::invalid_argument&) {
    }
    return std::nullopt;
}

double JsonConvert::parseDouble(const QString& text) {
    const std::string source = text.trimmed().toStdString();
    if (source.empty()) {
        throw std::invalid_argument("invalid double: \"" + source + "\"");
    }
    std::size_t used = 0;
    double number = 0;
    try {
        number = std::stod(source, &used);
    } catch (const std::out_of_range&) {
        // Too large or too small for a double: the parse still succeeds, as a double would.
        return source.front() == '-' ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
    } catch (const std::exception&) {
        throw std::invalid_argument("invalid double: \"" + source + "\"");
    }
    // stod stops at the first character it cannot use, so "12abc" would pass as 12 without this
    // check.
    if (used != source.size()) {
        throw std::invalid_argument("invalid double: \"" + source + "\"");
    }
    return number;
}

bool JsonConvert::parseBool(const QString& text) {
    if (text == QLatin1String("1")) {
        return true;
    }
    if (text == QLatin1String("0")) {
        return false;
    }
    // Any other text is false, with no trimming or case folding, so "True" gives false.
    return text == QLatin1String("true");
}

QDateTime JsonConvert::parseDateTime(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        throw std::invalid_argument("invalid date: \"" + text.toStdString() + "\"");
    }
    return parsed;
}

bool JsonConvert::isRegistered(std::string_view typeName) const {
    return decoders_.find(typeName) != decoders_.end();
}

std::vector<std::string> JsonConvert::registeredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, decoder] : decoders_) {
        names.push_back(name);
    }
    return names;
}

std::any JsonConvert::decodeRecord(std::string_view typeName, const Json& value) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto it = decoders_.find(typeName);
    if (it == decoders_.end()) {
        throw std::runtime_error(std::string(typeName) + " unimplemented");
    }
    if (!value.is_object()) {
        throw std::runtime_error("value is not a map: " + value.dump());
    }
    return it->second(value);
}

void JsonConvert::printFailure(std::string_view typeName, const char* error) {
    // Both texts go into a single arg() call, so a "%1" inside the error text is not taken for a
    // placeholder.
    qDebug().noquote() << QStringLiteral("asT<%1> %2")
                              .arg(QString::fromUtf8(typeName.data(), qsizetype(typeName.size())),
                                   QString::fromUtf8(error));
}
