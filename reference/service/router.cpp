/*
 * Keeps routes in a list and passes each request to the first one whose path and method both
 * match. Plain handlers are wrapped as asynchronous ones, so dispatch() knows a single way of
 * calling them.
 */
#include "router.h"

#include "envelope.h"

void Router::add(const QByteArray& method, const QString& path, Handler handler) {
    addAsync(method, path,
             [handler = std::move(handler)](const HttpRequestData& request, Respond respond) {
                 respond(handler(request));
             });
}

void Router::addAsync(const QByteArray& method, const QString& path, AsyncHandler handler) {
    routes_.append({method, path, false, std::move(handler)});
}

void Router::addPrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    routes_.append(
        {method, prefix, true,
         [handler = std::move(handler)](const HttpRequestData& request, Respond respond) {
             respond(handler(request));
         }});
}

// Registration order decides between overlapping routes: a prefix added before an exact path under
// it takes that path's requests.
void Router::dispatch(const HttpRequestData& request, Respond respond) const {
    bool pathKnown = false;
    for (const Route& route : routes_) {
        const bool matches =
            route.prefix ? request.path.startsWith(route.path) : request.path == route.path;
        if (!matches) {
            continue;
        }
        // The search goes on after a wrong method, because a later route may serve the same path
        // with the right one.
        pathKnown = true;
        if (route.method == request.method) {
            // State changed through the control API may hold anything; a handler that cannot
            // read it answers with the envelope instead of ending the service.
            const Respond fallback = respond;
            // `respond` is moved into the handler, hence the copy for the failure answer. Only
            // exceptions thrown before the handler returns are caught here, not those from work it
            // finishes later.
            try {
                route.handler(request, std::move(respond));
            } catch (const std::exception& error) {
                fallback(Envelope::error(500, "ERR_INTERNAL",
                                         QStringLiteral("The service could not handle %1: %2")
                                             .arg(request.path, QString::fromUtf8(error.what()))));
            }
            return;
        }
    }
    if (pathKnown) {
        respond(Envelope::error(405, "ERR_METHOD_NOT_ALLOWED",
                                QStringLiteral("Method %1 is not allowed on %2")
                                    .arg(QString::fromLatin1(request.method), request.path)));
        return;
    }
    respond(Envelope::error(404, "ERR_NOT_FOUND",
                            QStringLiteral("No such endpoint: %1").arg(request.path)));
}
