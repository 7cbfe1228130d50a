#pragma once

#include "network/api/api_group.h"

// Feedback and the diagnostic-log upload.
class ReportApi : public ApiGroup {
public:
    static ReportApi& instance();

    QCoro::Task<NetResponse> feedback(QString email, QString content, QString logTag);
    // Uploads the log archive at `archivePath` under its file name, with its MD5 and the device
    // code in the headers. The caller builds the archive and removes it afterwards.
    QCoro::Task<NetResponse> uploadDiagLog(QString archivePath, QString deviceCode);

private:
    ReportApi() : ApiGroup(QStringLiteral("/report")) {}
};
