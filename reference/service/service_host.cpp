/*
 * Brings up the whole service in one call to start() and ties its parts to one shared state. The
 * order is fixed: optional TLS, the two listeners, the store, which needs the bound addresses,
 * then the objects that answer requests, and last their routes and the address list. Both
 * listeners share one request journal and one set of fault rules, but each has its own router. A
 * failing step returns false and leaves what was built so far in place.
 */
#include "service_host.h"

#include <QDir>
#include <QHostAddress>

ServiceHost::ServiceHost(QObject* parent) : QObject(parent) {}

// Members go in reverse order of declaration, so the API objects are gone before the store and the
// accounts they were given.
ServiceHost::~ServiceHost() = default;

bool ServiceHost::start(const ServiceOptions& options, QString* error) {
    HttpFront::Shared shared{
        &journal_, &rules_,
        [this](const HttpRequestData& request) {
            return accounts_.rotateToken(QString::fromUtf8(request.header("x-token")));
        },
        [this] { return store_.setting("maxUploadBytes", 20 * 1024 * 1024); }};
    api_ = std::make_unique<HttpFront>(QStringLiteral("api"), &apiRouter_, shared);
    download_ = std::make_unique<HttpFront>(QStringLiteral("download"), &downloadRouter_, shared);

    QString caPath;
    if (options.tls) {
        const auto authority = TlsAuthority::create(error);
        if (!authority) {
            return false;
        }
        // Without a path of its own the certificate goes to the temporary folder, which is deleted
        // with this host.
        caPath = options.caCertificatePath.isEmpty() ? runDir_.filePath("ca.pem")
                                                     : options.caCertificatePath;
        if (!authority->writeCaCertificate(caPath, error)) {
            return false;
        }
        api_->sslSetup(authority->serverConfiguration());
        download_->sslSetup(authority->serverConfiguration());
    }
    // The ports are taken from listen(), not from the options, because the addresses written into
    // the state and handed to clients must name the bound ones; 0 means that listening failed.
    const quint16 apiPort = api_->listen(QHostAddress::LocalHost, options.apiPort);
    const quint16 downloadPort = download_->listen(QHostAddress::LocalHost, options.downloadPort);
    if (apiPort == 0 || downloadPort == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1 ports %1 and %2")
                     .arg(options.apiPort)
                     .arg(options.downloadPort);
        return false;
    }
    const QString web = options.tls ? QStringLiteral("https") : QStringLiteral("http");
    const QString socket = options.tls ? QStringLiteral("wss") : QStringLiteral("ws");
    const QString apiHost = QStringLiteral("%1://127.0.0.1:%2").arg(web).arg(apiPort);
    const QString downloadHost = QStringLiteral("%1://127.0.0.1:%2").arg(web).arg(downloadPort);

    // load() uses both: it merges the overrides and then replaces the placeholders, so values set
    // after it would miss the loaded state.
    store_.setHosts(apiHost, downloadHost);
    store_.setOverrides(options.sharedSettings);
    if (!store_.load(options.fixturePath, error)) {
        return false;
    }

    // The hub has to exist before the two callbacks below can run, since both dereference
    // websocket_.
    websocket_ = std::make_unique<WebsocketHub>(accounts_, store_, journal_);
    api_->setWebSocketHandler([this](std::unique_ptr<QWebSocket> socket) {
        websocket_->accept(std::move(socket), QStringLiteral("api"));
    });
    accounts_.setOfflineNotice(
        [this](const QString& deviceCode, const QString&, bool acknowledged) {
            websocket_->pushOffline(deviceCode, acknowledged);
        });
    downloads_ = std::make_unique<DownloadHost>(downloadHost);
    downloads_->setUpdateTree(options.updateTreePath, options.updateVersionName);
    // Zipped before the run counts as started: a large tree (a debug build's) takes longer to
    // zip than a client waits for its version query.
    if (const auto tree = downloads_->updateTreeArchive(); tree && tree->size == 0) {
        *error = QStringLiteral("cannot zip the update tree %1").arg(options.updateTreePath);
        return false;
    }
    accountApi_ = std::make_unique<AccountApi>(store_, accounts_);
    connectionApi_ = std::make_unique<ConnectionApi>(store_, accounts_, *downloads_);
    supportApi_ = std::make_unique<SupportApi>(store_, accounts_, *downloads_);
    signInPage_ = std::make_unique<SignInPage>(store_, accounts_);
    const QString controlToken = ServiceStore::newToken();
    controlApi_ =
        std::make_unique<ControlApi>(ControlApi::Parts{store_, journal_, rules_, *accountApi_,
                                                       *supportApi_, *signInPage_, *websocket_},
                                     controlToken);

    accountApi_->addRoutes(apiRouter_);
    connectionApi_->addRoutes(apiRouter_);
    supportApi_->addRoutes(apiRouter_);
    signInPage_->addRoutes(apiRouter_);
    controlApi_->addRoutes(apiRouter_);
    downloads_->addRoutes(downloadRouter_);

    // With TLS off, caPath is still empty and caCertificate becomes JSON null rather than an empty
    // text.
    addresses_ = {
        {"apiHost", toStd(apiHost)},
        {"wsUrl", toStd(QStringLiteral("%1://127.0.0.1:%2/websocket/ws").arg(socket).arg(apiPort))},
        {"signInPageUrl", toStd(apiHost + QStringLiteral("/signin"))},
        {"downloadHost", toStd(downloadHost)},
        {"controlUrl", toStd(apiHost + QStringLiteral("/__control"))},
        {"controlToken", toStd(controlToken)},
        {"caCertificate", caPath.isEmpty() ? Json() : Json(toStd(QDir::cleanPath(caPath)))},
        {"apiPort", apiPort},
        {"downloadPort", downloadPort},
    };
    return true;
}
