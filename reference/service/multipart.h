#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One part of a multipart/form-data body.
struct FormPart {
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray data;
};

// Parses a multipart/form-data body with the boundary of `contentType`. Absent when the content
// type is not multipart/form-data, has no boundary, or the body is not well formed (a part
// without headers or a missing closing delimiter).
std::optional<QList<FormPart>> parseMultipart(const QByteArray& contentType,
                                              const QByteArray& body);
