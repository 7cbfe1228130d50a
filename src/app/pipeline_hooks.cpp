/*
 * Lets the request pipeline refresh the IP information through IpInfoAPi without depending on it
 * directly.
 */
#include "app/pipeline_hooks.h"

#include "network/api/ip_info_api.h"
#include "network/net_client.h"

void installPipelineHooks() {
    NetClient::hooks().refreshIpInfo = []() -> QCoro::Task<void> {
        auto refresh = IpInfoAPi::instance().getIpInfoAsync(false);
        co_await refresh;
    };
}
