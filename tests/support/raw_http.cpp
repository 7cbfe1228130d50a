/*
 * Sends one request and blocks in a local event loop until the reply has finished, then copies the
 * result out. HTTP error statuses and network failures both come back in the RawAnswer.
 */
#include "support/raw_http.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>

RawAnswer sendRaw(const RawRequest& request) {
    QNetworkAccessManager network;
    QNetworkRequest netRequest{QUrl(request.url)};
    // Aborts a stalled transfer after 20 seconds, which also ends the loop below.
    netRequest.setTransferTimeout(20000);
    // Qt adds the multipart type with its boundary only when no content type is set.
    if (!request.contentType.isEmpty() && !request.multipart) {
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    }
    for (const auto& [name, value] : request.headers) {
        netRequest.setRawHeader(name, value);
    }
    if (!request.caPath.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromPath(request.caPath));
        netRequest.setSslConfiguration(ssl);
    }
    QNetworkReply* reply =
        request.multipart ? network.sendCustomRequest(netRequest, request.method, request.multipart)
                          : network.sendCustomRequest(netRequest, request.method, request.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Status is 0 when no HTTP answer arrived. Everything is copied before the reply is deleted.
    RawAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                     reply->error(), reply->readAll(), reply->rawHeaderPairs()};
    delete reply;
    return answer;
}
