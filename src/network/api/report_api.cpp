/*
 * Sends user feedback as a JSON record and a diagnostic archive as a multipart form, both with the
 * session token. Neither method waits for the answer itself: each returns the task that recordOf
 * makes of the request.
 */
#include "network/api/report_api.h"

#include "model/support_records.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The hash reads from the open device, so the archive need not be held in memory whole; the result
// is 32 lowercase hex digits.
QString md5OfFile(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (file.open(QIODevice::ReadOnly)) {
        hash.addData(&file);
    }
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

ReportApi& ReportApi::instance() {
    static ReportApi api;
    return api;
}

QCoro::Task<ApiResult<BaseResponseEntity>> ReportApi::feedback(QString email, QString content,
                                                               QString logTag) {
    FeedbackRequestEntity request;
    request.problem = content;
    request.reportEmail = email;
    request.logTag = logTag;
    return recordOf<BaseResponseEntity>(NetClient::post(
        url(QStringLiteral("/problem/add")), {.data = body(request), .options = withToken()}));
}

QCoro::Task<ApiResult<BaseResponseEntity>> ReportApi::uploadDiagLog(QString archivePath,
                                                                    QString deviceCode) {
    RequestOptions options = withToken();
    // Only the last path component is sent: "/tmp/x/log.zip" gives "log.zip".
    options.headers->set(QStringLiteral("brimsel-log-name"), QFileInfo(archivePath).fileName());
    options.headers->set(QStringLiteral("brimsel-devicecode"), deviceCode);
    options.headers->set(QStringLiteral("brimsel-log-md5"), md5OfFile(archivePath));
    MultipartForm form;
    // The form holds the path and not the bytes, so the archive must stay in place until the
    // returned task has finished.
    form.files.append({QStringLiteral("file"), archivePath});
    return recordOf<BaseResponseEntity>(NetClient::post(url(QStringLiteral("/diagLog/upload")),
                                                        {.data = form, .options = options}));
}
