#pragma once

#include "engine/config_strategy.h"
#include "model/toml_config_records.h"

#include <QList>

// Writes the core's configuration as a TOML document (derireze.toml), for platforms whose core
// reads TOML. Every value the service left out is left out of the document too: TOML has no null.
class ConfigStrategyRust : public ConfigStrategy {
public:
    // The core's main port unless the port check moves it.
    static constexpr qint64 kMainPort = 6789;

    explicit ConfigStrategyRust(ConfigPlatform platform = currentConfigPlatform())
        : ConfigStrategy(platform) {}

    QCoro::Task<std::optional<QString>> handleConfig(
        PickUpPointConfigResponseData& config, std::vector<QString> rules,
        std::optional<DropOffPointsResponseArray> location) override;

    // The document from the stored inputs.
    QCoro::Task<std::optional<QString>> transConfig();
    // [main port, SOCKS port]: as given, except on Android where a taken port is replaced by a
    // free one.
    QCoro::Task<QList<qint64>> getPorts(qint64 mainPort, qint64 socksPort) const;
    // One table per service proxy, in the service's order; nothing when a proxy's "port" is not
    // a decimal integer (logged), since the core could not reach that server.
    std::optional<std::vector<TomlConfigProxies>> handleProxies(
        const std::vector<PickUpPointConfigResponseDataProxies>& proxies,
        const QString& password) const;

    // The TOML text of a document: the plain keys of each table first, then its tables and
    // arrays of tables, keys in the writer's order; absent values are left out.
    static QString toTomlText(const TomlConfigEntity& document);
};
