#include "network/api/group_rule_api.h"

#include "network/api/payload.h"

GroupRuleApi& GroupRuleApi::instance() {
    static GroupRuleApi api;
    return api;
}

QCoro::Task<std::optional<GroupRuleResponseData>> GroupRuleApi::getRuleListAsync(QString country) {
    auto request = NetClient::get(groupRuleUrl() + QStringLiteral("?country=") + country,
                                  {.options = withToken()});
    const NetResponse response = co_await request;
    co_return payloadOrToast<GroupRuleResponseEntity>(response);
}
