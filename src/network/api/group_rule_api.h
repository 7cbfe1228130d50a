#pragma once

#include "model/server_config_records.h"
#include "network/api/api_group.h"

// The routing rules of a country.
class GroupRuleApi : public ApiGroup {
public:
    static GroupRuleApi& instance();

    QString groupRuleUrl() const { return url(QStringLiteral("/get")); }

    // The rules, or nothing after a toast (the request failed or its answer has no "data").
    QCoro::Task<std::optional<GroupRuleResponseData>> getRuleListAsync(QString country);

private:
    GroupRuleApi() : ApiGroup(QStringLiteral("/groupRule")) {}
};
