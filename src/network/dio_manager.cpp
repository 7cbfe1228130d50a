/*
 * Sets up the two shared HTTP clients and the certificate authorities they accept. The constructor
 * runs on the first instance() call and gives both clients the same language header and, if an
 * extra certificate loads, the same TLS configuration. Large files then go through download(),
 * which uses the client with the longer limits.
 */
#include "network/dio_manager.h"

#include "base/logger_manager.h"
#include "config/app_config.h"

#include <QFile>
#include <QSslCertificate>

namespace {

Headers englishByDefault() {
    Headers headers;
    headers.set(QStringLiteral("accept-language"), QStringLiteral("en"));
    return headers;
}

// The system's authorities plus the build's extra certificate, when one is configured.
std::optional<QSslConfiguration> trustedAuthorities() {
    const QString path = AppConfig::instance().environment.extraCaCertificate;
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
    // A missing file and one without a readable PEM certificate both end here: a warning is logged
    // and the clients keep the default TLS settings.
    if (extra.isEmpty()) {
        loggerManager().writeOperationLog(
            QStringLiteral("extra CA certificate not loaded: ") + path, LogLevel::warning);
        return std::nullopt;
    }
    // Starting from the default configuration keeps the system's authorities; an empty one would
    // lose them.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(extra);
    return configuration;
}

}  // namespace

DioManager& DioManager::instance() {
    static DioManager manager;
    return manager;
}

DioManager::DioManager()
    : dio({defaultTimeout, defaultTimeout, defaultTimeout}, englishByDefault(), true),
      downloadDio({downloadTimeout, downloadTimeout, downloadTimeout}, englishByDefault(), false) {
    // HttpClient copies this configuration into each https request as it is prepared, so it has to
    // be set before the first one.
    if (const auto configuration = trustedAuthorities()) {
        dio.setSslConfiguration(*configuration);
        downloadDio.setSslConfiguration(*configuration);
    }
}

QCoro::Task<std::optional<HttpFailure>> DioManager::download(QString url, QString savePath,
                                                             DownloadProgress progress,
                                                             qint64 knownSize) {
    // The watchdog also bounds the whole transfer by the sum of the three limits: 3 x 120000 ms,
    // so six minutes unless downloadTimeouts is changed.
    return downloadDio.download(QUrl(url), savePath, std::move(progress), downloadTimeouts,
                                knownSize);
}
