#pragma once

#include "model/server_config_records.h"
#include "network/api/api_group.h"

// The routing rules of a country.
class GroupRuleApi : public ApiGroup {
public:
    static GroupRuleApi& instance();

    QString groupRuleUrl() const { return url(QStringLiteral("/get")); }

    // The rules; a failed request, or an answer without "data" (`networkDataIsNull`), is toasted
    // here. The envelope's "success" and "code" of a 2xx answer are not looked at.
    QCoro::Task<ToastedResult<GroupRuleResponseData>> getRuleListAsync(QString country);

private:
    GroupRuleApi() : ApiGroup(QStringLiteral("/groupRule")) {}
};
