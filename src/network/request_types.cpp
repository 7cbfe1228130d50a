/*
 * Stores request headers and describes headers and bodies for the log. The text forms pass values
 * through the redaction helpers, while value() and entries() return them unmasked.
 */
#include "network/request_types.h"

#include "base/redaction.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

// Setting "accept-language" after "Accept-Language" changes the value in place, so a name occurs
// once and keeps its position.
void Headers::set(const QString& name, const QString& value) {
    for (auto& entry : entries_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    entries_.append({name, value});
}

std::optional<QString> Headers::value(const QString& name) const {
    for (const auto& entry : entries_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            return entry.second;
        }
    }
    return std::nullopt;
}

QString Headers::toText() const {
    // ordered_json keeps insertion order, where the plain json type would sort the names.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : entries_) {
        json[name.toStdString()] = redactedHeaderValue(name, value).toStdString();
    }
    return QString::fromStdString(json.dump());
}

QString MultipartForm::describe() const {
    QStringList parts;
    for (const auto& [name, value] : fields) {
        parts << name + QLatin1Char('=') + redactedHeaderValue(name, value);
    }
    for (const File& file : files) {
        // Only the file's name and size are shown, not its folder or content; a missing file shows
        // 0 bytes.
        const QFileInfo info(file.filePath);
        parts << QStringLiteral("%1=@%2 (%3 bytes)")
                     .arg(file.partName, info.fileName())
                     .arg(info.size());
    }
    return QStringLiteral("multipart/form-data[") + parts.join(QLatin1String(", ")) +
           QLatin1Char(']');
}

QString describeBody(const RequestBody& body) {
    if (const auto* text = std::get_if<QString>(&body)) {
        return redactedJsonText(*text);
    }
    if (const auto* form = std::get_if<MultipartForm>(&body)) {
        return form->describe();
    }
    // Only the monostate alternative, a request without a body, is left here.
    return QStringLiteral("null");
}
