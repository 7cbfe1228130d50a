/*
 * Fetches the routing rules of one country and gives the caller the payload instead of the
 * envelope.
 */
#include "network/api/group_rule_api.h"

GroupRuleApi& GroupRuleApi::instance() {
    static GroupRuleApi api;
    return api;
}

QCoro::Task<ToastedResult<GroupRuleResponseData>> GroupRuleApi::getRuleListAsync(QString country) {
    auto request = recordOf<GroupRuleResponseEntity>(
        NetClient::get(url(QStringLiteral("/get"), {{QStringLiteral("country"), country}}),
                       {.options = withToken()}));
    const ApiResult<GroupRuleResponseEntity> answer = co_await request;
    // `payloadOf` runs first, so that a successful answer without "data" has already become a
    // failure when `toastFailure` sees it.
    co_return toastFailure(payloadOf(answer));
}
