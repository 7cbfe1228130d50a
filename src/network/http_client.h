#pragma once

#include "model/json_value.h"
#include "network/request_types.h"

#include <qcoro/qcorotask.h>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QUrl>
#include <chrono>
#include <functional>
#include <variant>

// The kinds of failure of an HTTP client. Their names are shown to the user in error texts.
enum class HttpErrorType {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};
QString httpErrorTypeName(HttpErrorType type);

struct HttpResponse {
    int statusCode = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The body decoded: JSON when it is JSON, otherwise its text; absent when it is empty.
    std::optional<Json> data;

    std::optional<QString> header(const QByteArray& name) const;
    QString headersText() const;
};

struct HttpFailure {
    HttpErrorType type = HttpErrorType::unknown;
    QString message;
    // The answer of a bad response (a status outside 200 to 299).
    std::optional<HttpResponse> response;

    QString toText() const;
};

struct HttpTimeouts {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds send;
    std::chrono::milliseconds receive;
};

struct HttpRequest {
    QByteArray method;
    QUrl url;
    Headers headers;
    RequestBody body;
    HttpTimeouts timeouts;
};

using HttpResult = std::variant<HttpResponse, HttpFailure>;
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// One HTTP client: connection settings, default headers and the three time-outs. Only answers
// with a status from 200 to 299 are successes; any other status is a bad response that still
// carries the answer. Each request and download carries its own time-outs; the client's own are
// the defaults of its requests, and never change.
class HttpClient {
public:
    HttpClient(HttpTimeouts timeouts, Headers defaultHeaders, bool logToConsole);

    const HttpTimeouts timeouts;
    // An answer read into memory that grows beyond this fails as too large.
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;
    Headers defaultHeaders;

    // Trusted certificate authorities: the system's plus any added here.
    void setSslConfiguration(const QSslConfiguration& configuration);
    const std::optional<QSslConfiguration>& sslConfiguration() const { return sslConfiguration_; }

    // Never throws for a failure of the transfer; a body that cannot be read (a missing file of
    // a multipart form) throws std::runtime_error before anything is sent.
    QCoro::Task<HttpResult> send(HttpRequest request);

    // Streams `url` into `savePath` (folders created, an earlier file replaced only when the
    // download completes) within `timeouts`. A download that grows beyond `knownSize` (when it
    // is above 0) fails as too large without taking more of the disk. Gives the failure, or
    // nothing on success.
    QCoro::Task<std::optional<HttpFailure>> download(QUrl url, QString savePath,
                                                     DownloadProgress progress,
                                                     HttpTimeouts timeouts, qint64 knownSize);

    QNetworkAccessManager& manager() { return manager_; }

private:
    QNetworkRequest prepare(const QUrl& url, const Headers& headers) const;

    QNetworkAccessManager manager_;
    std::optional<QSslConfiguration> sslConfiguration_;
    bool logToConsole_;
};
