#pragma once

#include "model/location_records.h"
#include "model/server_config_records.h"

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>
#include <vector>

// The platforms whose cores take different documents: the desktop platforms (the Linux front
// stands in for Windows and hands its core the same password key), and the two mobile ones.
enum class ConfigPlatform { desktop, android, ios };

// The platform this process runs on.
ConfigPlatform currentConfigPlatform();

// Turns the service's configuration, the merged rules and the chosen location (absent for smart)
// into the text of the core's configuration document. Builds run one at a time on the UI thread.
class ConfigStrategy {
public:
    explicit ConfigStrategy(ConfigPlatform platform) : platform_(platform) {}
    virtual ~ConfigStrategy() = default;
    ConfigStrategy(const ConfigStrategy&) = delete;
    ConfigStrategy& operator=(const ConfigStrategy&) = delete;

    // The document text, or nothing when the document cannot be completed (the reason is in the
    // operation log): a document is never given half. In-place changes to `config` that the
    // strategy makes are done before its first suspension, so `config` need not outlive the
    // build.
    virtual QCoro::Task<std::optional<QString>> handleConfig(
        PickUpPointConfigResponseData& config, std::vector<QString> rules,
        std::optional<DropOffPointsResponseArray> location) = 0;

protected:
    // Stores the inputs of a build; they stay until the next build replaces them.
    void keepInputs(const PickUpPointConfigResponseData& config, std::vector<QString> rules,
                    std::optional<DropOffPointsResponseArray> location);

    // The routing fields a proxy is written with. The service's default proxy ("is-default")
    // follows the user's choice: with smart, the signed-in user's router name ("" without one)
    // and the service's source; with a chosen location, its router name and node code. Every
    // other proxy keeps the service's fields.
    struct ProxyRouting {
        std::optional<QString> routerId;
        std::optional<QString> source;
    };
    ProxyRouting routingOf(const PickUpPointConfigResponseDataProxies& proxy) const;

    // `port` when it is free, otherwise a free one (kept as it is when none can be found).
    static QCoro::Task<qint64> freePortOr(qint64 port);

    const ConfigPlatform platform_;
    PickUpPointConfigResponseData pickUpPointConfigModule;
    std::vector<QString> rules;
    std::optional<DropOffPointsResponseArray> location;
};
