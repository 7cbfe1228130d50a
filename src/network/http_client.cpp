#include "network/http_client.h"

#include "base/json_text.h"
#include "base/redaction.h"

#include <qcoro/qcoronetworkreply.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

// The request/answer trace on the debug console; a debugging aid only, off by default.
Q_LOGGING_CATEGORY(lcHttp, "nuvro.http", QtInfoMsg)

QString httpErrorTypeName(HttpErrorType type) {
    switch (type) {
        case HttpErrorType::connectionTimeout:
            return QStringLiteral("connectionTimeout");
        case HttpErrorType::sendTimeout:
            return QStringLiteral("sendTimeout");
        case HttpErrorType::receiveTimeout:
            return QStringLiteral("receiveTimeout");
        case HttpErrorType::badCertificate:
            return QStringLiteral("badCertificate");
        case HttpErrorType::badResponse:
            return QStringLiteral("badResponse");
        case HttpErrorType::cancel:
            return QStringLiteral("cancel");
        case HttpErrorType::connectionError:
            return QStringLiteral("connectionError");
        case HttpErrorType::unknown:
            break;
    }
    return QStringLiteral("unknown");
}

std::optional<QString> HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(value);
        }
    }
    return std::nullopt;
}

QString HttpResponse::headersText() const {
    Json json = Json::object();
    for (const auto& [key, value] : headers) {
        json[key.toLower().toStdString()] =
            redactedHeaderValue(QString::fromLatin1(key), QString::fromLatin1(value)).toStdString();
    }
    return QString::fromStdString(json.dump());
}

QString HttpFailure::toText() const {
    return QStringLiteral("[%1] %2").arg(httpErrorTypeName(type), message);
}

namespace {

// Enforces the three time-outs of one transfer: connecting until the first byte of the request
// leaves, sending while the body goes out, and the silence between two pieces of the answer.
// An answer that trickles in never falls silent for long, so the whole transfer is bounded too
// (by the sum of the three), and an answer read into memory is bounded in size. On expiry it
// remembers which limit ran out and aborts the reply.
class TransferWatchdog : public QObject {
public:
    TransferWatchdog(QNetworkReply* reply, const HttpTimeouts& timeouts, qint64 maxAnswerBytes)
        : reply_(reply), timeouts_(timeouts) {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            expired_ = phase_;
            reply_->abort();
        });
        const auto whole = timeouts.connect + timeouts.send + timeouts.receive;
        if (timeouts.connect.count() > 0 && timeouts.send.count() > 0 &&
            timeouts.receive.count() > 0) {
            wholeTimer_.setSingleShot(true);
            connect(&wholeTimer_, &QTimer::timeout, this, [this] {
                expired_ = phase_;
                reply_->abort();
            });
            wholeTimer_.start(whole);
        }
        if (maxAnswerBytes > 0) {
            connect(reply, &QNetworkReply::downloadProgress, this,
                    [this, maxAnswerBytes](qint64 received, qint64 total) {
                        if (received > maxAnswerBytes || total > maxAnswerBytes) {
                            tooLarge_ = true;
                            reply_->abort();
                        }
                    });
        }
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
            if (sent > 0 && phase_ != HttpErrorType::receiveTimeout) {
                arm(HttpErrorType::sendTimeout);
            }
        });
        const auto receiving = [this] { arm(HttpErrorType::receiveTimeout); };
        connect(reply, &QNetworkReply::requestSent, this, receiving);
        connect(reply, &QNetworkReply::metaDataChanged, this, receiving);
        connect(reply, &QNetworkReply::readyRead, this, receiving);
        connect(reply, &QNetworkReply::downloadProgress, this, receiving);
        arm(HttpErrorType::connectionTimeout);
    }

    std::optional<HttpErrorType> expired() const { return expired_; }
    bool tooLarge() const { return tooLarge_; }

private:
    void arm(HttpErrorType phase) {
        phase_ = phase;
        const auto limit = phase == HttpErrorType::connectionTimeout ? timeouts_.connect
                           : phase == HttpErrorType::sendTimeout     ? timeouts_.send
                                                                     : timeouts_.receive;
        if (limit.count() > 0) {
            timer_.start(limit);
        } else {
            timer_.stop();
        }
    }

    QNetworkReply* reply_;
    HttpTimeouts timeouts_;
    QTimer timer_;
    QTimer wholeTimer_;
    bool tooLarge_ = false;
    HttpErrorType phase_ = HttpErrorType::connectionTimeout;
    std::optional<HttpErrorType> expired_;
};

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using ReplyHolder = std::unique_ptr<QNetworkReply, DeleteLater>;

bool isTransportError(QNetworkReply::NetworkError error) {
    // A POST whose connection closed before the answer, which is never sent twice, fails as
    // the dropped connection it is.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ContentReSendError;
}

HttpErrorType transportErrorType(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::SslHandshakeFailedError:
            return HttpErrorType::badCertificate;
        case QNetworkReply::OperationCanceledError:
            return HttpErrorType::cancel;
        case QNetworkReply::TimeoutError:
            return HttpErrorType::receiveTimeout;
        default:
            return HttpErrorType::connectionError;
    }
}

std::optional<Json> decodeBody(const QByteArray& body) {
    if (body.isEmpty()) {
        return std::nullopt;
    }
    // A text that is not JSON, or is nested too deeply to be read safely, stays a text.
    Json json = parseJsonText(std::string_view(body.constData(), body.size()));
    if (json.is_discarded()) {
        return Json(body.toStdString());
    }
    return json;
}

// The failure of a finished reply, or nothing when it is an answer to read.
std::optional<HttpFailure> failureOf(QNetworkReply& reply, const TransferWatchdog& watchdog) {
    if (const auto expired = watchdog.expired()) {
        return HttpFailure{*expired, QStringLiteral("no answer within the time-out"), {}};
    }
    if (watchdog.tooLarge()) {
        return HttpFailure{HttpErrorType::unknown, QStringLiteral("the answer is too large"), {}};
    }
    const auto error = reply.error();
    if (isTransportError(error)) {
        return HttpFailure{transportErrorType(error), reply.errorString(), {}};
    }
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
        error != QNetworkReply::NoError) {
        return HttpFailure{HttpErrorType::unknown, reply.errorString(), {}};
    }
    return std::nullopt;
}

// A request body the network stack can read only once. The stack sends a request again on a
// new connection when the first one closed before any answer came; a request that changes
// something on the service (a token exchange, a new ticket, an upload) would then happen twice.
// A body that cannot be rewound makes the stack end the request with an error instead, which the
// pipeline reports like any other dropped connection.
class OnceOnlyBody : public QIODevice {
public:
    // Takes `source`, open for reading.
    explicit OnceOnlyBody(QIODevice* source) : source_(source) {
        source_->setParent(this);
        open(QIODevice::ReadOnly);
    }
    static OnceOnlyBody* of(const QByteArray& bytes) {
        auto* buffer = new QBuffer();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        return new OnceOnlyBody(buffer);
    }

    bool reset() override { return false; }
    qint64 size() const override { return source_->size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override { return source_->read(data, maxSize); }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice* source_;
};

// Every part reads once only (OnceOnlyBody), so that the whole form cannot be sent twice.
std::unique_ptr<QHttpMultiPart> buildMultipart(const MultipartForm& form) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        auto* body = OnceOnlyBody::of(value.toUtf8());
        body->setParent(multipart.get());
        part.setBodyDevice(body);
        multipart->append(part);
    }
    for (const MultipartForm::File& file : form.files) {
        auto* device = new QFile(file.filePath);
        if (!device->open(QIODevice::ReadOnly)) {
            const QString reason = device->errorString();
            delete device;
            throw std::runtime_error(
                QStringLiteral("Cannot open %1: %2").arg(file.filePath, reason).toStdString());
        }
        auto* body = new OnceOnlyBody(device);
        body->setParent(multipart.get());
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(file.partName, QFileInfo(file.filePath).fileName()));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/octet-stream"));
        part.setBodyDevice(body);
        multipart->append(part);
    }
    return multipart;
}

}  // namespace

HttpClient::HttpClient(HttpTimeouts initialTimeouts, Headers headers, bool logToConsole)
    : timeouts(initialTimeouts), defaultHeaders(std::move(headers)), logToConsole_(logToConsole) {
    manager_.setAutoDeleteReplies(false);
}

void HttpClient::setSslConfiguration(const QSslConfiguration& configuration) {
    sslConfiguration_ = configuration;
}

QNetworkRequest HttpClient::prepare(const QUrl& url, const Headers& headers) const {
    QNetworkRequest request(url);
    Headers merged = defaultHeaders;
    for (const auto& [name, value] : headers.entries()) {
        merged.set(name, value);
    }
    for (const auto& [name, value] : merged.entries()) {
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    }
    if (sslConfiguration_ && url.scheme() == QLatin1String("https")) {
        request.setSslConfiguration(*sslConfiguration_);
    }
    return request;
}

QCoro::Task<HttpResult> HttpClient::send(HttpRequest request) {
    QNetworkRequest netRequest = prepare(request.url, request.headers);
    // The session token and the body go to the host they were meant for, never to another one
    // that a redirect names.
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::SameOriginRedirectPolicy);
    std::unique_ptr<QHttpMultiPart> multipart;
    QByteArray payload;
    if (const auto* text = std::get_if<QString>(&request.body)) {
        payload = text->toUtf8();
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                             QStringLiteral("application/json"));
    } else if (const auto* form = std::get_if<MultipartForm>(&request.body)) {
        multipart = buildMultipart(*form);
    }
    if (logToConsole_) {
        qCDebug(lcHttp).noquote() << "*** Request ***" << request.method
                                  << redactedUrl(request.url.toString());
        for (const auto& header : netRequest.rawHeaderList()) {
            qCDebug(lcHttp).noquote()
                << QString::fromLatin1(header) + QStringLiteral(": ") +
                       redactedHeaderValue(QString::fromLatin1(header),
                                           QString::fromLatin1(netRequest.rawHeader(header)));
        }
    }

    // A POST changes something on the service: it is sent at most once. Other methods may be
    // sent again by the network stack when a connection closes early.
    std::unique_ptr<OnceOnlyBody> onceOnly;
    if (!multipart && request.method == "POST") {
        onceOnly.reset(OnceOnlyBody::of(payload));
    }
    ReplyHolder reply(
        multipart  ? manager_.sendCustomRequest(netRequest, request.method, multipart.get())
        : onceOnly ? manager_.sendCustomRequest(netRequest, request.method, onceOnly.get())
                   : manager_.sendCustomRequest(netRequest, request.method, payload));
    if (multipart) {
        multipart.release()->setParent(reply.get());
    }
    if (onceOnly) {
        onceOnly.release()->setParent(reply.get());
    }
    TransferWatchdog watchdog(reply.get(), request.timeouts, maxAnswerBytes);
    co_await reply.get();

    if (auto failure = failureOf(*reply, watchdog)) {
        if (logToConsole_) {
            qCDebug(lcHttp).noquote() << "*** DioError ***" << failure->toText();
        }
        co_return *failure;
    }
    HttpResponse response;
    response.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply->rawHeaderPairs();
    response.body = reply->readAll();
    response.data = decodeBody(response.body);
    if (logToConsole_) {
        qCDebug(lcHttp).noquote() << "*** Response ***" << response.statusCode
                                  << redactedJsonText(QString::fromUtf8(response.body));
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
        const int status = response.statusCode;
        co_return HttpFailure{HttpErrorType::badResponse,
                              QStringLiteral("HTTP status %1").arg(status), std::move(response)};
    }
    co_return response;
}

QCoro::Task<std::optional<HttpFailure>> HttpClient::download(QUrl url, QString savePath,
                                                             DownloadProgress progress,
                                                             HttpTimeouts timeouts,
                                                             qint64 knownSize) {
    QDir().mkpath(QFileInfo(savePath).absolutePath());
    QSaveFile file(savePath);
    if (!file.open(QIODevice::WriteOnly)) {
        co_return HttpFailure{HttpErrorType::unknown, file.errorString(), {}};
    }
    QNetworkRequest netRequest = prepare(url, Headers());
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                            QNetworkRequest::NoLessSafeRedirectPolicy);
    ReplyHolder reply(manager_.get(netRequest));
    // A download goes to disk as it arrives; its size is limited only when it is known.
    TransferWatchdog watchdog(reply.get(), timeouts, knownSize);
    bool writeFailed = false;
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        if (file.write(reply->readAll()) < 0) {
            writeFailed = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&progress](qint64 received, qint64 total) {
                         if (progress) {
                             progress(received, total);
                         }
                     });
    co_await reply.get();
    // The connections above refer to this frame; none may fire once it is gone.
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);

    if (writeFailed) {
        co_return HttpFailure{HttpErrorType::unknown, file.errorString(), {}};
    }
    if (auto failure = failureOf(*reply, watchdog)) {
        co_return failure;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        co_return HttpFailure{
            HttpErrorType::badResponse, QStringLiteral("HTTP status %1").arg(status), {}};
    }
    file.write(reply->readAll());
    if (!file.commit()) {
        co_return HttpFailure{HttpErrorType::unknown, file.errorString(), {}};
    }
    co_return std::nullopt;
}
