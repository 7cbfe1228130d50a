#pragma once

#include "service_json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrlQuery>

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the service saw it, detached from the connection so that it outlives a delay.
struct HttpRequestData {
    QByteArray method;
    QString path;
    QUrlQuery query;
    HeaderList headers;  // names in lower case
    QByteArray body;
    QString host;  // which listener received it ("api" or "download")

    QByteArray header(const QByteArray& lowerCaseName) const;
    QString queryValue(const QString& name) const;
    // The body as a JSON object, or absent when it is not one.
    std::optional<Json> jsonBody() const;
};

// One answer. `drop` closes the connection without answering.
struct HttpReply {
    int status = 200;
    QByteArray contentType = "application/json";
    HeaderList headers;
    QByteArray body;
    bool drop = false;

    static HttpReply json(int status, const Json& body);
    static HttpReply html(int status, const QByteArray& page);
    static HttpReply file(const QByteArray& contentType, const QByteArray& bytes);
    static HttpReply redirect(const QByteArray& location);
    static HttpReply dropped();

    // The full HTTP/1.1 message.
    QByteArray serialize(bool keepAlive) const;
};
