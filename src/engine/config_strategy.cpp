/*
 * Holds what both document strategies share. keepInputs stores a build's inputs in members, and
 * routingOf reads the stored location from there, so the inputs must be kept before any proxy is
 * written. The other helpers name the platform and look for a usable port.
 */
#include "engine/config_strategy.h"

#include "account/user_utils.h"
#include "platform/network_utils.h"

#include <QSysInfo>

ConfigPlatform currentConfigPlatform() {
    const QString product = QSysInfo::productType();
    if (product == QLatin1String("android")) {
        return ConfigPlatform::android;
    }
    if (product == QLatin1String("ios")) {
        return ConfigPlatform::ios;
    }
    return ConfigPlatform::desktop;
}

void ConfigStrategy::keepInputs(const PickUpPointConfigResponseData& config,
                                std::vector<QString> mergedRules,
                                std::optional<DropOffPointsResponseArray> chosenLocation) {
    // A copy, so the build can go on after a suspension without the caller's object.
    pickUpPointConfigModule = config;
    rules = std::move(mergedRules);
    location = std::move(chosenLocation);
}

ConfigStrategy::ProxyRouting ConfigStrategy::routingOf(
    const PickUpPointConfigResponseDataProxies& proxy) const {
    // A proxy without an "is-default" value counts as an ordinary one.
    if (!proxy.isDefault.value_or(false)) {
        return {proxy.routerId, proxy.source};
    }
    if (location) {
        return {location->routerName, location->ZNodeCode};
    }
    const auto& user = UserUtils::userModule().value();
    return {user ? user->routerName.value_or(QString()) : QString(), proxy.source};
}

QCoro::Task<qint64> ConfigStrategy::freePortOr(qint64 port) {
    auto check = NetworkUtils::checkPortEnable(static_cast<int>(port));
    if (co_await check) {
        co_return port;
    }
    auto lookup = NetworkUtils::getAvailablePorts(1);
    const QList<int> free = co_await lookup;
    // An empty lookup result is not an error: the build goes on with the taken port.
    co_return free.isEmpty() ? port : free.first();
}
