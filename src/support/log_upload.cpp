/*
 * Packs the logs, fetches the device code and uploads both, one step after the other. An empty
 * archive path is the packing step's sign of failure and ends the upload before any request.
 */
#include "support/log_upload.h"

#include "i18n/messages.h"
#include "network/api/report_api.h"
#include "platform/device_utils.h"
#include "support/log_utils.h"

#include <QFile>

QCoro::Task<ApiResult<BaseResponseEntity>> LogUpload::reportLogs(QString name) {
    auto packing = LogUtils::instance().getLogsZip(name);
    const QString archive = co_await packing;
    if (archive.isEmpty()) {
        co_return ApiFailure{std::nullopt, translate("logArchiveFailed"), std::nullopt};
    }
    auto deviceId = DeviceUtils::getDeviceId();
    const QString deviceCode = co_await deviceId;
    auto upload = ReportApi::instance().uploadDiagLog(archive, deviceCode);
    ApiResult<BaseResponseEntity> answer = co_await upload;
    // Removed only once the upload has been awaited, because the request needs the file until
    // then.
    QFile::remove(archive);
    co_return answer;
}
