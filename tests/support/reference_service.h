#pragma once

#include "config/environment.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// The reference service (build/bin/nuvro-reference-service) started for one test on free ports,
// with calls to its control API. Control calls wait for their answer and give the envelope's
// "data" (the whole envelope for answers that are not a success is in `lastControlError`).
class ReferenceService {
public:
    using Json = nlohmann::ordered_json;

    // `arguments` go to the service, for example {"--tls"}.
    explicit ReferenceService(QStringList arguments = {});
    ~ReferenceService();
    ReferenceService(const ReferenceService&) = delete;
    ReferenceService& operator=(const ReferenceService&) = delete;

    // Starts the service and reads its addresses; false when it did not come up.
    bool start(int timeoutMs = 30000);
    // Asks it to end (SIGTERM); gives its exit code, or -1 when it did not end cleanly.
    int stop(int timeoutMs = 10000);

    QString apiHost() const { return text("apiHost"); }
    QString wsUrl() const { return text("wsUrl"); }
    QString signInPageUrl() const { return text("signInPageUrl"); }
    QString downloadHost() const { return text("downloadHost"); }
    QString caCertificate() const { return text("caCertificate"); }
    const Json& addresses() const { return addresses_; }
    // The members of the client's environment.json that point it at this service.
    Json environment() const;
    // The client's settings of the build as that environment.json makes them; `note` gets what
    // the loading had to say (empty when all went well).
    Environment clientEnvironment(QString* note = nullptr) const;

    // One call of the control API ("/journal", "/rules" ...); absent on failure.
    std::optional<Json> control(const QByteArray& method, const QString& path,
                                const Json& body = nullptr);
    QString lastControlError() const { return lastError_; }

    Json journal(qint64 sinceSeq = 0);
    // The journal entries of requests to `path`, oldest first.
    Json requestsTo(const QString& path, qint64 sinceSeq = 0);
    qint64 lastSeq();
    void clearJournal();
    // Adds a fault rule (see the service's control API); gives its id, or 0.
    int addRule(const Json& rule);
    void clearRules();
    Json state();
    bool patchState(const Json& mergePatch);
    bool reset();
    // The newest code e-mailed to `email`, empty when there is none.
    QString lastEmailedCode(const QString& email);
    // Completes the newest web sign-in; absent when it failed.
    std::optional<Json> completeSignIn(const Json& options = Json::object());
    // The base token of a web sign-in of `email` with sign-in `type`, as if the person had used
    // the page: opens it with a fresh code whose callback is the service's own API host, and
    // completes it through the control API. Empty on failure (and under TLS, whose callback
    // the service does not call).
    QString webSignInBaseToken(const QString& email, const QString& type);
    // Pushes to the WebSocket connections of a device (all when empty); gives how many it reached.
    int pushWebSocket(const Json& message);
    int closeWebSockets(const QString& deviceCode = QString());
    Json webSocketConnections();

private:
    QString text(const char* key) const;

    QStringList arguments_;
    QProcess process_;
    Json addresses_;
    QNetworkAccessManager network_;
    QSslConfiguration ssl_;
    QString lastError_;
};
