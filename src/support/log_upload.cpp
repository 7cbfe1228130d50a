#include "support/log_upload.h"

#include "i18n/messages.h"
#include "network/api/report_api.h"
#include "platform/device_utils.h"
#include "support/log_utils.h"

#include <QFile>

QCoro::Task<NetResponse> LogUpload::reportLogs(QString name) {
    auto packing = LogUtils::instance().getLogsZip(name);
    const QString archive = co_await packing;
    if (archive.isEmpty()) {
        co_return NetResponse{std::nullopt, translate(QStringLiteral("logArchiveFailed")),
                              std::nullopt};
    }
    auto deviceId = DeviceUtils::getDeviceId();
    const QString deviceCode = co_await deviceId;
    auto upload = ReportApi::instance().uploadDiagLog(archive, deviceCode);
    NetResponse response = co_await upload;
    QFile::remove(archive);
    co_return response;
}
