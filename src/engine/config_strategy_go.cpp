/*
 * Builds the JSON document by copying the stored service configuration into a record and turning
 * that into text. handleConfig adjusts and stores the inputs, then transConfig fills the record
 * step by step, awaiting the port, the client version and, on desktop, the interface name. Mobile
 * documents are finished before the interface and TUN steps. On desktop a missing TUN member ends
 * the build without a document, while an unknown interface name does not.
 */
#include "engine/config_strategy_go.h"

#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/firebase_utils.h"
#include "base/logger_manager.h"
#include "platform/client_manager.h"
#include "platform/device_utils.h"

#include <QStringList>
#include <exception>

namespace {

void logLine(const QString& message, LogLevel level = LogLevel::info) {
    loggerManager().writeOperationLog(message, level);
}

// The document carries these numbers as text: 3 becomes "3", and an absent number stays absent
// rather than becoming "0".
std::optional<QString> decimal(const std::optional<qint64>& number) {
    return number ? std::optional(QString::number(*number)) : std::nullopt;
}

// Keeps "not given" apart from a given false: an absent value becomes an unset Required, which
// missingMembers can detect.
template <typename T>
Required<T> required(const std::optional<T>& value) {
    return value ? Required<T>(*value) : Required<T>();
}

// Without a DNS object the record stays as it was constructed; this is not treated as a failure.
ConnectConfigDns dnsOf(const std::optional<PickUpPointConfigResponseDataDns>& dns) {
    ConnectConfigDns result;
    if (dns) {
        result.enable = dns->enable;
        result.listen = dns->listen;
        result.fakeIpRange = dns->fakeIpRange;
        result.enhancedMode = dns->enhancedMode;
        result.defaultNameserver = dns->defaultNameserver;
        result.nameserver = dns->nameserver;
    }
    return result;
}

// An absent TUN object leaves all four members unset, so missingMembers then lists every one of
// them.
ConnectConfigTun tunOf(const std::optional<PickUpPointConfigResponseDataTun>& tun) {
    ConnectConfigTun result;
    if (tun) {
        result.autoDetectInterface = required(tun->autoDetectInterface);
        result.autoRoute = required(tun->autoRoute);
        result.dnsHijack = required(tun->dnsHijack);
        result.enable = required(tun->enable);
    }
    return result;
}

// The TUN members the core needs but the service's configuration left out.
QStringList missingMembers(const ConnectConfigTun& tun) {
    QStringList missing;
    const auto check = [&](const Required<bool>& member, const char* name) {
        if (!member.isSet()) {
            missing << QString::fromLatin1(name);
        }
    };
    check(tun.autoDetectInterface, "auto-detect-interface");
    check(tun.autoRoute, "auto-route");
    check(tun.dnsHijack, "dns-hijack");
    check(tun.enable, "enable");
    return missing;
}

}  // namespace

QCoro::Task<std::optional<QString>> ConfigStrategyGo::handleConfig(
    PickUpPointConfigResponseData& config, std::vector<QString> mergedRules,
    std::optional<DropOffPointsResponseArray> chosenLocation) {
    // Must precede keepInputs, which copies `config`; a later change would not reach the document.
    // Because the member is given a value here, a desktop configuration with a TUN object never
    // lacks "auto-detect-interface", even if the service left it out.
    if (isDesktop() && config.tun) {
        config.tun->autoDetectInterface = false;
    }
    keepInputs(config, std::move(mergedRules), std::move(chosenLocation));
    auto build = transConfig(isDesktop());
    co_return co_await build;
}

QCoro::Task<std::optional<QString>> ConfigStrategyGo::transConfig(bool needEncrypt) {
    logLine(QStringLiteral("transConfigOld start"));
    // Refers to the stored member, not to the caller's object, so it stays valid across the awaits
    // below as long as no other build replaces the inputs.
    const PickUpPointConfigResponseData& config = pickUpPointConfigModule;
    ConnectConfigEntity document;
    document.dns = dnsOf(config.dns);
    QString password = UserUtils::getToken();
    if (needEncrypt) {
        // Encrypted once, before the proxies are written, so all of them carry the same password
        // text.
        password = EncryptUtils::aesEncrypt(password);
    }
    static const std::vector<PickUpPointConfigResponseDataProxies> noProxies;
    document.proxies = handleProxies(config.proxies ? *config.proxies : noProxies, password);
    // An absent port counts as 0. On desktop that 0 goes into the document as it is.
    auto socksPort = getSocksPort(config.socksPort.value_or(0));
    document.socksPort = co_await socksPort;
    document.externalController = config.externalController;
    document.logLevel = config.logLevel;
    document.mixedPort = config.mixedPort;
    document.mode = config.mode;
    auto clientVersion = DeviceUtils::getClientVersion();
    document.clientVersion = co_await clientVersion;
    // Copied, not moved: the stored rules stay until the next build.
    document.rules = rules;
    // Mobile documents leave here, with neither an interface name nor a TUN object set by this
    // method.
    if (!isDesktop()) {
        logLine(QStringLiteral("transConfigOld end"));
        co_return document.toString();
    }
    auto interfaceName = defaultInterfaceName();
    document.interfaceName = co_await interfaceName;
    // The core cannot run without all four TUN switches, whichever mode it runs in: a
    // configuration that lacks one gives no document rather than a half one.
    const ConnectConfigTun tun = tunOf(config.tun);
    // A TUN object without "auto-route" and "dns-hijack" gives the log text "auto-route,
    // dns-hijack", so one failed build names everything that is absent.
    const QStringList missing = missingMembers(tun);
    if (!missing.isEmpty()) {
        logLine(QStringLiteral("transConfigOld failed: the configuration's tun lacks ") +
                    missing.join(QStringLiteral(", ")),
                LogLevel::error);
        co_return std::nullopt;
    }
    document.tun = tun;
    logLine(QStringLiteral("transConfigOld end"));
    co_return document.toString();
}

std::vector<ConnectConfigProxies> ConfigStrategyGo::handleProxies(
    const std::vector<PickUpPointConfigResponseDataProxies>& proxies,
    const QString& password) const {
    logLine(QStringLiteral("handleProxiesOld start"));
    std::vector<ConnectConfigProxies> result;
    result.reserve(proxies.size());
    for (const PickUpPointConfigResponseDataProxies& proxy : proxies) {
        ConnectConfigProxies written;
        written.alpn = proxy.alpn;
        written.name = proxy.name;
        written.password = password;
        written.port = proxy.port;
        // Router and source come from here rather than directly from the proxy, since the default
        // proxy follows the user's chosen location.
        const ProxyRouting routing = routingOf(proxy);
        written.routerId = routing.routerId;
        written.routerLevel = decimal(proxy.routerLevel);
        written.server = proxy.server;
        written.skipCertVerify = proxy.skipCertVerify;
        // The multiplexing object is created only when the service sent one; otherwise the written
        // proxy has none at all.
        if (proxy.smux) {
            ConnectConfigProxiesSmux& smux = written.smux.emplace();
            smux.enable = proxy.smux->enable;
            smux.concurrency = decimal(proxy.smux->concurrency);
            smux.idleTimeout = decimal(proxy.smux->idleTimeout);
        }
        written.sni = proxy.sni;
        written.source = routing.source;
        written.type = proxy.type;
        written.udp = proxy.udp;
        written.isDefault = proxy.isDefault;
        result.push_back(std::move(written));
    }
    logLine(QStringLiteral("handleProxiesOld end"));
    return result;
}

QCoro::Task<qint64> ConfigStrategyGo::getSocksPort(qint64 port) const {
    // Desktop ports are not checked for being free, so the document keeps the number the service
    // gave.
    if (isDesktop()) {
        co_return port;
    }
    auto freePort = freePortOr(port);
    co_return co_await freePort;
}

QCoro::Task<QString> ConfigStrategyGo::defaultInterfaceName() {
    QString failure;
    try {
        if (ClientManager::client) {
            auto name = ClientManager::client->getDefaultInterfaceName();
            // Awaited inside the try, so that an exception thrown after a suspension also ends in
            // the handler below.
            co_return co_await name;
        }
        failure = QStringLiteral("no platform client");
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // Reached both without a client and after an exception; `failure` tells the two apart in the
    // log.
    const QString message = QStringLiteral("获取网卡名称失败");
    logLine(message, LogLevel::error);
    logLine(failure, LogLevel::error);
    FirebaseUtils::setEvent(QStringLiteral("test"),
                            {{QStringLiteral("getDefaultInterface"), message}});
    // The empty name lets the build continue, unlike a missing TUN member.
    co_return QString();
}
