#pragma once

#include "network/api/api_group.h"

// Feedback and the diagnostic-log upload. Failures are left to the caller.
class ReportApi : public ApiGroup {
public:
    static ReportApi& instance();

    QCoro::Task<ApiResult<BaseResponseEntity>> feedback(QString email, QString content,
                                                        QString logTag);
    // Uploads the log archive at `archivePath` under its file name, with its MD5 and the device
    // code in the headers. The caller builds the archive and removes it afterwards.
    QCoro::Task<ApiResult<BaseResponseEntity>> uploadDiagLog(QString archivePath,
                                                             QString deviceCode);

private:
    ReportApi() : ApiGroup(QStringLiteral("/report")) {}
};
