#pragma once

#include "engine/config_strategy.h"

#include <memory>

// Builds the core's configuration document: merges the rules, applies the proxy-mode switch to
// the TUN settings and hands the rest to the strategy of this platform's core.
class ConfigManager {
public:
    // Created on first use, with the TOML strategy when the platform client asks for it and the
    // JSON one otherwise; the choice stays for the process.
    static ConfigManager& instance();
    explicit ConfigManager(std::unique_ptr<ConfigStrategy> strategy);

    // The document text, or nothing when it cannot be completed (logged). With a TUN object,
    // `config`'s TUN "enable" becomes the opposite of the setting "isUseProxy", in place: in
    // proxy mode the system proxy carries the traffic, otherwise the core's own adapter.
    QCoro::Task<std::optional<QString>> handleConfig(
        PickUpPointConfigResponseData& config, const GroupRuleResponseData& rules,
        std::optional<DropOffPointsResponseArray> location);

    // The default rules with the company rules put before the first geography rule ("GEO…"), or
    // else before the catch-all "MATCH,smart", or else left out; with a chosen location the
    // geography rules are dropped. Prefixes are compared with their letter case.
    static std::vector<QString> _handleRules(
        const GroupRuleResponseData& rules,
        const std::optional<DropOffPointsResponseArray>& location);

private:
    std::unique_ptr<ConfigStrategy> _strategy;
};
