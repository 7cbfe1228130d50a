/*
 * Holds the request and answer values that pass between listener and handlers. Lookups on a
 * request report absence through an empty value or an absent optional, not an exception. The
 * static makers of HttpReply start from its defaults (200, JSON, no drop) and change only what
 * differs, and serialize() turns the result into the bytes for the socket.
 */
#include "http_message.h"

// The first header of that name wins. A missing header and an empty one look the same to the
// caller, and a name with capitals finds nothing.
QByteArray HttpRequestData::header(const QByteArray& lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName) {
            return value;
        }
    }
    return {};
}

QString HttpRequestData::queryValue(const QString& name) const {
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

std::optional<Json> HttpRequestData::jsonBody() const {
    // The last argument turns exceptions off: malformed or empty input gives a discarded value,
    // which fails the object test just as an array or a number does.
    Json parsed = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

HttpReply HttpReply::json(int status, const Json& body) {
    HttpReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(body.dump());
    return reply;
}

HttpReply HttpReply::html(int status, const QByteArray& page) {
    HttpReply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = page;
    return reply;
}

HttpReply HttpReply::file(const QByteArray& contentType, const QByteArray& bytes) {
    HttpReply reply;
    reply.contentType = contentType;
    reply.body = bytes;
    return reply;
}

HttpReply HttpReply::redirect(const QByteArray& location) {
    HttpReply reply;
    // 303 makes the client fetch the location with GET, even after a POST.
    reply.status = 303;
    reply.contentType = "text/plain; charset=utf-8";
    reply.headers.append({"Location", location});
    return reply;
}

HttpReply HttpReply::dropped() {
    HttpReply reply;
    reply.drop = true;
    return reply;
}

namespace {
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 303:
            return "See Other";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            // Codes not listed still get a valid status line: 418 gives "HTTP/1.1 418 Status".
            return "Status";
    }
}
}  // namespace

// Does not look at drop, so the caller must handle that before calling.
QByteArray HttpReply::serialize(bool keepAlive) const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // On a kept connection this length is the only sign of where the answer ends. It counts bytes,
    // not characters.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    // Added after the fixed headers and not merged with them, so a Content-Type or Content-Length
    // put in this list would appear twice.
    for (const auto& [name, value] : headers) {
        out += name + ": " + value + "\r\n";
    }
    out += "\r\n";
    out += body;
    return out;
}
