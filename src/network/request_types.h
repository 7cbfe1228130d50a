#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <variant>

// Header names are matched without regard to case; the first spelling set is kept.
class Headers {
public:
    void set(const QString& name, const QString& value);
    std::optional<QString> value(const QString& name) const;
    const QList<QPair<QString, QString>>& entries() const { return entries_; }
    // {"name":"value",...}, for the operation log: secret values are masked.
    QString toText() const;

private:
    QList<QPair<QString, QString>> entries_;
};

// Query parameters in the order given.
using QueryParameters = QList<QPair<QString, QString>>;

// Per-request options: mainly headers.
struct RequestOptions {
    std::optional<Headers> headers;
};

// A multipart/form-data body: text fields, then files, each under its part name.
struct MultipartForm {
    struct File {
        QString partName;
        QString filePath;  // sent under its own file name
    };
    QList<QPair<QString, QString>> fields;
    QList<File> files;

    QString describe() const;
};

// No body, a JSON text (sent as application/json) or a multipart form.
using RequestBody = std::variant<std::monostate, QString, MultipartForm>;
// The body as the operation log shows it, secrets masked.
QString describeBody(const RequestBody& body);
