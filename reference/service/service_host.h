#pragma once

#include "account_api.h"
#include "account_service.h"
#include "connection_api.h"
#include "control_api.h"
#include "download_host.h"
#include "fault_rules.h"
#include "http_front.h"
#include "request_journal.h"
#include "router.h"
#include "service_store.h"
#include "sign_in_page.h"
#include "support_api.h"
#include "tls_authority.h"
#include "websocket_hub.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

struct ServiceOptions {
    quint16 apiPort = 0;
    quint16 downloadPort = 0;
    QString fixturePath;
    bool tls = false;
    // Where the CA certificate goes with `tls`; a folder of the run when empty.
    QString caCertificatePath;
    // The client tree offered as the newest version, and its version name; none when empty.
    QString updateTreePath;
    QString updateVersionName;
    // Settings shared with the client that replace the fixture's (a merge patch of it).
    Json sharedSettings = Json::object();
};

// The whole service: two listeners on 127.0.0.1 (the API with the WebSocket, the sign-in page
// and the control API; the download host) over one state.
class ServiceHost : public QObject {
    Q_OBJECT
public:
    explicit ServiceHost(QObject* parent = nullptr);
    ~ServiceHost() override;

    bool start(const ServiceOptions& options, QString* error);
    // The addresses of the run, as printed on the first line of standard output.
    Json addresses() const { return addresses_; }

private:
    ServiceStore store_;
    RequestJournal journal_;
    FaultRules rules_;
    AccountService accounts_{store_};
    Router apiRouter_;
    Router downloadRouter_;
    std::unique_ptr<HttpFront> api_;
    std::unique_ptr<HttpFront> download_;
    std::unique_ptr<WebsocketHub> websocket_;
    std::unique_ptr<DownloadHost> downloads_;
    std::unique_ptr<AccountApi> accountApi_;
    std::unique_ptr<ConnectionApi> connectionApi_;
    std::unique_ptr<SupportApi> supportApi_;
    std::unique_ptr<SignInPage> signInPage_;
    std::unique_ptr<ControlApi> controlApi_;
    QTemporaryDir runDir_;
    Json addresses_;
};
