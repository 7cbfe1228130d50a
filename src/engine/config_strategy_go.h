#pragma once

#include "engine/config_strategy.h"
#include "model/connect_config_records.h"

// Writes the core's configuration as one compact JSON document (config.yaml).
class ConfigStrategyGo : public ConfigStrategy {
public:
    explicit ConfigStrategyGo(ConfigPlatform platform = currentConfigPlatform())
        : ConfigStrategy(platform) {}

    // On the desktop platforms the TUN object of `config` loses "auto-detect-interface" here:
    // the core is given the interface by name instead.
    QCoro::Task<std::optional<QString>> handleConfig(
        PickUpPointConfigResponseData& config, std::vector<QString> rules,
        std::optional<DropOffPointsResponseArray> location) override;

    // The document from the stored inputs; the proxies' passwords are the session token,
    // encrypted for the core when `needEncrypt`.
    QCoro::Task<std::optional<QString>> transConfig(bool needEncrypt);
    // The service's proxies as the core takes them, each with `password`.
    std::vector<ConnectConfigProxies> handleProxies(
        const std::vector<PickUpPointConfigResponseDataProxies>& proxies,
        const QString& password) const;
    // The SOCKS port: on the desktop platforms `port` as it is; on the mobile ones a free port
    // in its place when it is taken.
    QCoro::Task<qint64> getSocksPort(qint64 port) const;

private:
    bool isDesktop() const { return platform_ == ConfigPlatform::desktop; }
    // The name of the default network interface, "" when the platform cannot tell (logged and
    // reported).
    static QCoro::Task<QString> defaultInterfaceName();
};
