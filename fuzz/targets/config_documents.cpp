// The inputs of the core's configuration documents: the service's configuration, its rules and
// the chosen location, as three JSON texts on separate lines of the input, built by both
// strategies.
#include "fuzz_target.h"

#include "base/json_text.h"
#include "engine/config_manager.h"
#include "engine/config_strategy_go.h"
#include "engine/config_strategy_rust.h"

#include <qcoro/qcorotask.h>

NUVRO_FUZZ_TARGET(config_documents) {
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    const auto part = [&parts](int index) {
        const QByteArray text = parts.value(index);
        return parseJsonText(std::string_view(text.constData(), size_t(text.size())));
    };
    const Json config = part(0);
    const Json rules = part(1);
    const Json location = part(2);
    if (config.is_discarded() || rules.is_discarded()) {
        return;
    }
    const auto serviceRules = GroupRuleResponseData::fromJson(rules);
    std::optional<DropOffPointsResponseArray> chosen;
    if (location.is_object()) {
        chosen = DropOffPointsResponseArray::fromJson(location);
    }
    for (const bool toml : {false, true}) {
        auto serviceConfig = PickUpPointConfigResponseData::fromJson(config);
        std::unique_ptr<ConfigStrategy> strategy;
        if (toml) {
            strategy = std::make_unique<ConfigStrategyRust>();
        } else {
            strategy = std::make_unique<ConfigStrategyGo>();
        }
        ConfigManager manager(std::move(strategy));
        QCoro::waitFor(manager.handleConfig(serviceConfig, serviceRules, chosen));
    }
}
