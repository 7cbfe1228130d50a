#pragma once

#include "http_message.h"

#include <QHash>
#include <functional>

// Maps a method and an exact path (or a path prefix) to its handler. A handler answers through
// the callback, at once or later.
class Router {
public:
    using Respond = std::function<void(HttpReply)>;
    using AsyncHandler = std::function<void(const HttpRequestData&, Respond)>;
    using Handler = std::function<HttpReply(const HttpRequestData&)>;

    void add(const QByteArray& method, const QString& path, Handler handler);
    void addAsync(const QByteArray& method, const QString& path, AsyncHandler handler);
    // Every path that begins with `prefix` (for file trees such as "/faq/").
    void addPrefix(const QByteArray& method, const QString& prefix, Handler handler);

    // Answers 404 for an unknown path, 405 for a known path with another method and 500 for a
    // handler that failed, all in the envelope.
    void dispatch(const HttpRequestData& request, Respond respond) const;

private:
    struct Route {
        QByteArray method;
        QString path;
        bool prefix = false;
        AsyncHandler handler;
    };
    QList<Route> routes_;
};
