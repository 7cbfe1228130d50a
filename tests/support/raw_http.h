#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <nlohmann/json.hpp>

class QHttpMultiPart;

// One plain HTTP exchange, for what the client's API groups never send (malformed bodies, wrong
// methods, forged headers). Waits for the answer.
struct RawAnswer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    nlohmann::ordered_json json() const {
        return nlohmann::ordered_json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    }
};

struct RawRequest {
    QByteArray method = "GET";
    QString url;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    // Trusted in addition to the system's authorities.
    QString caPath;
    // Sent instead of `body` when set; the caller keeps ownership.
    QHttpMultiPart* multipart = nullptr;
};

RawAnswer sendRaw(const RawRequest& request);
