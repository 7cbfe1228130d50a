/*
 * Prepares the inputs of a configuration build and passes them to one of two strategies, JSON or
 * TOML. handleConfig merges the rules, writes the TUN switch into the caller's configuration and
 * awaits the strategy, turning a standard exception into a logged empty result. The strategy is
 * picked once, when instance() first runs, so the platform client has to be in place by then.
 */
#include "engine/config_manager.h"

#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "engine/config_strategy_go.h"
#include "engine/config_strategy_rust.h"
#include "platform/client_manager.h"

#include <algorithm>
#include <exception>

namespace {

bool isGeographyRule(const QString& rule) {
    return rule.startsWith(QLatin1String("GEO"));
}

bool platformUsesToml() {
    try {
        return ClientManager::client && ClientManager::client->isUseDerireze();
    } catch (const std::exception&) {
        // A client that cannot answer has the JSON core of the desktop platforms.
        return false;
    }
}

}  // namespace

ConfigManager& ConfigManager::instance() {
    // A missing client counts as "no TOML", and a client set after this line has run no longer
    // changes the strategy.
    static ConfigManager manager(platformUsesToml()
                                     ? std::unique_ptr<ConfigStrategy>(new ConfigStrategyRust())
                                     : std::unique_ptr<ConfigStrategy>(new ConfigStrategyGo()));
    return manager;
}

ConfigManager::ConfigManager(std::unique_ptr<ConfigStrategy> strategy)
    : _strategy(std::move(strategy)) {}

QCoro::Task<std::optional<QString>> ConfigManager::handleConfig(
    PickUpPointConfigResponseData& config, const GroupRuleResponseData& rules,
    std::optional<DropOffPointsResponseArray> location) {
    // Merging needs `location`, which is moved into the strategy below, so it has to come first.
    std::vector<QString> merged = _handleRules(rules, location);
    const bool isUseProxy = LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy));
    if (config.tun) {
        // Set before the strategy is called, because the strategy copies `config` when it starts.
        config.tun->enable = !isUseProxy;
    }
    // Whatever the platform fails with ends this build only, as a document not built.
    try {
        // Both the call and the await are inside the try, so a failure after a suspension is
        // caught too.
        auto build = _strategy->handleConfig(config, std::move(merged), std::move(location));
        co_return co_await build;
    } catch (const std::exception& error) {
        loggerManager().writeOperationLog(
            QStringLiteral("handleConfig failed: ") + QString::fromUtf8(error.what()),
            LogLevel::error);
    }
    co_return std::nullopt;
}

std::vector<QString> ConfigManager::_handleRules(
    const GroupRuleResponseData& rules, const std::optional<DropOffPointsResponseArray>& location) {
    loggerManager().writeOperationLog(QStringLiteral("handleRules start"));
    std::vector<QString> list = rules.defaultRule.value_or(std::vector<QString>());
    static const std::vector<QString> none;
    const std::vector<QString>& company = rules.companyRule ? *rules.companyRule : none;
    if (!company.empty()) {
        // For [A, "GEOIP,CN", "MATCH,smart"] and company rule C the result is [A, C, "GEOIP,CN",
        // "MATCH,smart"].
        auto before = std::find_if(list.begin(), list.end(), isGeographyRule);
        if (before == list.end()) {
            before = std::find_if(list.begin(), list.end(), [](const QString& rule) {
                return rule.startsWith(QLatin1String("MATCH,smart"));
            });
        }
        if (before != list.end()) {
            list.insert(before, company.begin(), company.end());
        }
    }
    if (location) {
        // Runs after the insertion because the first geography rule marks where the company rules
        // go. The example above becomes [A, C, "MATCH,smart"]. Company rules that start with "GEO"
        // are dropped as well.
        std::erase_if(list, isGeographyRule);
    }
    loggerManager().writeOperationLog(QStringLiteral("handleRules end"));
    return list;
}
