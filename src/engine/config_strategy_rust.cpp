/*
 * Builds the TOML document in two stages: transConfig fills a typed record from the stored inputs,
 * and toTomlText turns that record into JSON values and those into TOML. A proxy port that is no
 * number, or a missing buffer size, ends the build with a logged reason and no document. Ports are
 * checked and replaced on Android only. The conversion helpers at the top call each other, so
 * nested arrays and tables are followed to any depth.
 */
#include "engine/config_strategy_rust.h"

#include "account/user_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "platform/client_manager.h"
#include "platform/device_utils.h"
#include "platform/network_utils.h"

#include <toml++/toml.h>
#include <exception>
#include <sstream>

namespace {

void logLine(const QString& message, LogLevel level = LogLevel::info) {
    loggerManager().writeOperationLog(message, level);
}

// Declared ahead because withTomlValue calls both functions and they call it in turn.
toml::array arrayOf(const Json& list);
toml::table tableOf(const Json& object);

// Hands `put` the TOML form of `value`. TOML has no null: an absent value is not handed on.
template <typename Put>
void withTomlValue(const Json& value, Put&& put) {
    switch (value.type()) {
        case Json::value_t::boolean:
            put(value.get<bool>());
            break;
        case Json::value_t::number_integer:
        // TOML integers are signed 64-bit, so both JSON integer kinds take the same way.
        case Json::value_t::number_unsigned:
            put(value.get<std::int64_t>());
            break;
        case Json::value_t::number_float:
            put(value.get<double>());
            break;
        case Json::value_t::string:
            put(value.get<std::string>());
            break;
        case Json::value_t::array:
            put(arrayOf(value));
            break;
        case Json::value_t::object:
            put(tableOf(value));
            break;
        // Null ends up here and `put` is not called, so the caller adds nothing.
        default:
            break;
    }
}

toml::array arrayOf(const Json& list) {
    toml::array array;
    for (const Json& element : list) {
        // The lambda is generic because `put` receives a different type in each case. A null
        // element is left out and the rest move up: [1, null, 2] becomes [1, 2].
        withTomlValue(element, [&](auto&& value) { array.push_back(std::move(value)); });
    }
    return array;
}

toml::table tableOf(const Json& object) {
    toml::table table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A null member loses its key as well, which is how absent optional fields stay out of the
        // document.
        withTomlValue(it.value(), [&](auto&& value) { table.insert(it.key(), std::move(value)); });
    }
    return table;
}

// "port" of a service proxy: a decimal integer, 0 when absent.
std::optional<qint64> portOf(const std::optional<QString>& port) {
    // Absent and malformed must stay distinct: no port gives 0, "8443" gives 8443, while "80a" or
    // an empty string gives nullopt, which makes handleProxies fail.
    if (!port) {
        return 0;
    }
    bool ok = false;
    const qint64 number = port->toLongLong(&ok, 10);
    return ok ? std::optional(number) : std::nullopt;
}

TomlConfigDns dnsOf(const std::optional<PickUpPointConfigResponseDataDns>& dns) {
    TomlConfigDns result;
    // These three fields get a value even without a DNS object: false, an empty string and an
    // empty list. The three copied below stay absent if the service did not send them.
    result.enable = dns ? dns->enable.value_or(false) : false;
    result.listen = dns ? dns->listen.value_or(QString()) : QString();
    result.nameserver =
        dns ? dns->nameserver.value_or(std::vector<QString>()) : std::vector<QString>();
    if (dns) {
        result.enhancedMode = dns->enhancedMode;
        result.fakeIpRange = dns->fakeIpRange;
        result.defaultNameserver = dns->defaultNameserver;
    }
    return result;
}

}  // namespace

QCoro::Task<std::optional<QString>> ConfigStrategyRust::handleConfig(
    PickUpPointConfigResponseData& config, std::vector<QString> mergedRules,
    std::optional<DropOffPointsResponseArray> chosenLocation) {
    // Comes before the build starts, as transConfig and routingOf read only the stored members.
    // This strategy makes no change of its own to `config`.
    keepInputs(config, std::move(mergedRules), std::move(chosenLocation));
    logLine(QStringLiteral("handleConfigNew start"));
    auto build = transConfig();
    co_return co_await build;
}

QCoro::Task<std::optional<QString>> ConfigStrategyRust::transConfig() {
    logLine(QStringLiteral("transConfig start"));
    // A reference to the stored copy, so it remains usable after the awaits below.
    const PickUpPointConfigResponseData& config = pickUpPointConfigModule;
    // This core takes the token as it is.
    const QString token = UserUtils::getToken();
    logLine(QStringLiteral("transConfig getToken finish"));
    logLine(QStringLiteral("transConfig aesEncrypt finish"));
    logLine(QStringLiteral("transConfig force unwrap PickUpPointConfigResponseData finish"));
    auto versionLookup = DeviceUtils::getClientVersion();
    const QString clientVersion = co_await versionLookup;
    logLine(QStringLiteral("transConfig getClientVersion finish"));
    static const std::vector<PickUpPointConfigResponseDataProxies> noProxies;
    // Both branches are lvalues of the same type, so the list is passed by reference and not
    // copied; the static empty list exists for that.
    auto proxies = handleProxies(config.proxies ? *config.proxies : noProxies, token);
    // handleProxies has already logged which proxy was at fault.
    if (!proxies) {
        co_return std::nullopt;
    }
    logLine(QStringLiteral("transConfig handleProxies finish"));

    TomlConfigTun tun;
    // Follows the platform alone. The TUN "enable" that ConfigManager writes into the
    // configuration is not read here; only "auto-route" is taken from it.
    tun.enable = platform_ == ConfigPlatform::desktop;
    tun.autoRoute = config.tun ? config.tun->autoRoute : std::nullopt;

    int bufferSize = 0;
    try {
        if (!ClientManager::client) {
            // Thrown so that a missing client and a client that fails share one handler and one
            // log line.
            throw std::runtime_error("no platform client");
        }
        bufferSize = ClientManager::client->getDerirezeBufferSize();
    } catch (const std::exception& error) {
        logLine(QStringLiteral("transConfig failed: no buffer size from the platform client: ") +
                    QString::fromUtf8(error.what()),
                LogLevel::error);
        // No default size is assumed: without an answer there is no document.
        co_return std::nullopt;
    }
    // An absent SOCKS port is passed on as 0.
    auto portLookup = getPorts(kMainPort, config.socksPort.value_or(0));
    const QList<qint64> ports = co_await portLookup;

    TomlConfigEntity document;
    // The order is that of getPorts: main port first, SOCKS port second. It returns two entries on
    // every path.
    document.port = ports.value(0);
    document.socksPort = ports.value(1);
    document.logLevel = config.logLevel;
    // One size from the platform client serves all four buffers.
    document.inboundSendBuffer = bufferSize;
    document.inboundRecvBuffer = bufferSize;
    document.outboundSendBuffer = bufferSize;
    document.outboundRecvBuffer = bufferSize;
    document.clientVersion = clientVersion;
    document.rules = rules;
    document.profile = TomlConfigProfile();
    document.dns = dnsOf(config.dns);
    document.tun = tun;
    // `proxies` was checked above and is not used again, so its content can be moved.
    document.proxies = std::move(*proxies);
    // Only the Android document names a log file; PathConstant::init() must have run for the path
    // to be complete.
    if (platform_ == ConfigPlatform::android) {
        TomlConfigTracing tracing;
        tracing.logPath = PathConstant::vpnLogFilePath();
        document.tracing = tracing;
    }
    co_return toTomlText(document);
}

QCoro::Task<QList<qint64>> ConfigStrategyRust::getPorts(qint64 mainPort, qint64 socksPort) const {
    // Other platforms get both numbers back unchecked.
    if (platform_ != ConfigPlatform::android) {
        co_return QList<qint64>{mainPort, socksPort};
    }
    auto mainCheck = NetworkUtils::checkPortEnable(static_cast<int>(mainPort));
    const bool mainFree = co_await mainCheck;
    auto socksCheck = NetworkUtils::checkPortEnable(static_cast<int>(socksPort));
    const bool socksFree = co_await socksCheck;
    // When both are taken, one lookup asks for two ports together, because two separate lookups
    // could each return the same one. With 7000 and 7001 taken and 5001 and 5002 found, the result
    // is {5001, 5002}.
    if (!mainFree && !socksFree) {
        auto lookup = NetworkUtils::getAvailablePorts(2);
        const QList<int> free = co_await lookup;
        if (free.size() == 2) {
            co_return QList<qint64>{free[0], free[1]};
        }
        // With fewer than two found, both originals stay, so the pair is never half replaced here.
        co_return QList<qint64>{mainPort, socksPort};
    }
    // From here on at most one port is taken. freePortOr checks it again and keeps it when no free
    // one is found.
    if (!socksFree) {
        auto replacement = freePortOr(socksPort);
        socksPort = co_await replacement;
    } else if (!mainFree) {
        auto replacement = freePortOr(mainPort);
        mainPort = co_await replacement;
    }
    co_return QList<qint64>{mainPort, socksPort};
}

std::optional<std::vector<TomlConfigProxies>> ConfigStrategyRust::handleProxies(
    const std::vector<PickUpPointConfigResponseDataProxies>& proxies,
    const QString& password) const {
    std::vector<TomlConfigProxies> result;
    result.reserve(proxies.size());
    for (const PickUpPointConfigResponseDataProxies& proxy : proxies) {
        const std::optional<qint64> port = portOf(proxy.port);
        if (!port) {
            logLine(QStringLiteral("transConfig failed: the port \"%1\" of proxy \"%2\" is not a "
                                   "decimal integer")
                        .arg(proxy.port.value_or(QString()), proxy.name.value_or(QString())),
                    LogLevel::error);
            // One malformed port rejects the whole list, not just its proxy, and the proxies
            // already converted are dropped.
            return std::nullopt;
        }
        TomlConfigProxies table;
        table.name = proxy.name;
        table.server = proxy.server;
        table.sni = proxy.sni;
        table.port = *port;
        table.password = password;
        table.alpn = proxy.alpn;
        // An absent value is written as false, unlike the optional fields around it, which stay
        // absent.
        table.skipCertVerify = proxy.skipCertVerify.value_or(false);
        const ProxyRouting routing = routingOf(proxy);
        // The routing's router id is written as the router name in this document, and its source
        // as the source name.
        table.routerName = routing.routerId;
        table.sourceName = routing.source;
        // Only the switch and the concurrency are carried over; the idle timeout has no
        // counterpart here.
        if (proxy.smux) {
            table.amux = proxy.smux->enable;
            table.amuxConcurrency = proxy.smux->concurrency;
        }
        result.push_back(std::move(table));
    }
    return result;
}

QString ConfigStrategyRust::toTomlText(const TomlConfigEntity& document) {
    std::ostringstream text;
    // Going through toJson() lets tableOf handle every field alike, so a new field in the record's
    // JSON form needs no change here.
    text << toml::toml_formatter(tableOf(document.toJson()));
    // fromStdString reads the bytes as UTF-8, the encoding of the JSON strings, so non-ASCII proxy
    // names survive.
    return QString::fromStdString(text.str());
}
