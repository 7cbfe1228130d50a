/*
 * Maps the service's configuration answers to structs: the public-IP record, the connection
 * configuration with its proxy, tun, DNS and speed-test parts, and the routing rules of a country.
 * The configuration and the rules come inside an envelope whose data member holds the payload,
 * while the IP record is read from the answer body directly. Record's fromJson reports no error of
 * its own: a body that is not an object gives a record with its defaults, and an optional member
 * that does not convert ends up unset. Callers therefore check the members they need.
 */
#pragma once

#include "model/record.h"

// The public-IP record of this machine; the answer body itself, without an envelope.
struct IpInfoResponseEntity : Record<IpInfoResponseEntity> {
    static constexpr std::string_view typeName = "IpInfoResponseEntity";
    std::optional<QString> request;
    std::optional<QString> startIp;
    std::optional<QString> endIP;
    std::optional<QString> country;
    std::optional<QString> countryCode;
    std::optional<QString> province;
    std::optional<QString> city;
    std::optional<QString> isp;
    // Read from and written to the JSON name "source", not "xSource". A body without it still
    // gives a record with the other members filled, so test isSet() before using the value.
    Required<QString> xSource;

    // The spelling of the names is not uniform: "startIp" but "endIP", and "country_code" with an
    // underscore. The lookup is exact, so evening them out would leave the member unset without an
    // error.
    static constexpr auto fields() {
        using R = IpInfoResponseEntity;
        return std::make_tuple(field("request", &R::request), field("startIp", &R::startIp),
                               field("endIP", &R::endIP), field("country", &R::country),
                               field("country_code", &R::countryCode),
                               field("province", &R::province), field("city", &R::city),
                               field("isp", &R::isp), field("source", &R::xSource));
    }
};

// Must stay above PickUpPointConfigResponseDataProxies, which holds it by value in a std::optional
// and so needs the complete type.
struct PickUpPointConfigResponseDataProxiesSmux : Record<PickUpPointConfigResponseDataProxiesSmux> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseDataProxiesSmux";
    std::optional<bool> enable;
    std::optional<qint64> concurrency;
    std::optional<qint64> idleTimeout;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseDataProxiesSmux;
        return std::make_tuple(field("enable", &R::enable), field("concurrency", &R::concurrency),
                               field("idle-timeout", &R::idleTimeout));
    }
};

// One upstream server of the connection configuration.
struct PickUpPointConfigResponseDataProxies : Record<PickUpPointConfigResponseDataProxies> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseDataProxies";
    std::optional<QString> name;
    std::optional<QString> server;
    std::optional<QString> sni;
    std::optional<bool> udp;
    std::optional<QString> password;
    std::optional<QString> routerId;
    std::optional<QString> source;
    // Text, while the port of TomlConfigProxies is a number: a value carried from here to there
    // has to be parsed, and text that is no number has to be handled at that point.
    std::optional<QString> port;
    std::optional<QString> pingPort;
    std::optional<QString> type;
    std::optional<bool> skipCertVerify;
    std::optional<PickUpPointConfigResponseDataProxiesSmux> smux;
    std::optional<std::vector<QString>> alpn;
    std::optional<qint64> routerLevel;
    // The proxy whose routing fields follow the user's location choice.
    std::optional<bool> isDefault;

    // Several names carry hyphens, which C++ members cannot, so the pair given to field() is what
    // links the two. password is listed like the other members, so toString() and == include it.
    static constexpr auto fields() {
        using R = PickUpPointConfigResponseDataProxies;
        return std::make_tuple(
            field("name", &R::name), field("server", &R::server), field("sni", &R::sni),
            field("udp", &R::udp), field("password", &R::password),
            field("router-id", &R::routerId), field("source", &R::source), field("port", &R::port),
            field("pingPort", &R::pingPort), field("type", &R::type),
            field("skip-cert-verify", &R::skipCertVerify), field("smux", &R::smux),
            field("alpn", &R::alpn), field("router-level", &R::routerLevel),
            field("is-default", &R::isDefault));
    }
};

struct PickUpPointConfigResponseDataTun : Record<PickUpPointConfigResponseDataTun> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseDataTun";
    std::optional<bool> enable;
    std::optional<bool> autoDetectInterface;
    // A switch here but a list of texts in TomlConfigTun, so the value cannot be copied across
    // directly.
    std::optional<bool> dnsHijack;
    std::optional<bool> autoRoute;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseDataTun;
        return std::make_tuple(
            field("enable", &R::enable), field("auto-detect-interface", &R::autoDetectInterface),
            field("dns-hijack", &R::dnsHijack), field("auto-route", &R::autoRoute));
    }
};

// Holds the same six settings as TomlConfigDns. The names there use underscores and here hyphens,
// so the JSON of one record read as the other fills just enable, listen and nameserver, which have
// neither.
struct PickUpPointConfigResponseDataDns : Record<PickUpPointConfigResponseDataDns> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseDataDns";
    std::optional<std::vector<QString>> defaultNameserver;
    std::optional<QString> enhancedMode;
    std::optional<QString> listen;
    std::optional<bool> enable;
    std::optional<std::vector<QString>> nameserver;
    std::optional<QString> fakeIpRange;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseDataDns;
        return std::make_tuple(field("default-nameserver", &R::defaultNameserver),
                               field("enhanced-mode", &R::enhancedMode),
                               field("listen", &R::listen), field("enable", &R::enable),
                               field("nameserver", &R::nameserver),
                               field("fake-ip-range", &R::fakeIpRange));
    }
};

struct PickUpPointConfigResponseDataSpeedTestConfig
    : Record<PickUpPointConfigResponseDataSpeedTestConfig> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseDataSpeedTestConfig";
    std::optional<qint64> uploadFileSize;
    std::optional<qint64> downloadFileSize;
    std::optional<qint64> pingTimes;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseDataSpeedTestConfig;
        return std::make_tuple(field("uploadFileSize", &R::uploadFileSize),
                               field("downloadFileSize", &R::downloadFileSize),
                               field("pingTimes", &R::pingTimes));
    }
};

// The connection configuration of the service.
struct PickUpPointConfigResponseData : Record<PickUpPointConfigResponseData> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseData";
    // The parts of the configuration are read independently: a "proxies" that is not a list leaves
    // this unset, while tun, dns and the ports are still read.
    std::optional<std::vector<PickUpPointConfigResponseDataProxies>> proxies;
    std::optional<PickUpPointConfigResponseDataTun> tun;
    std::optional<QString> mode;
    std::optional<PickUpPointConfigResponseDataDns> dns;
    std::optional<qint64> mixedPort;
    std::optional<QString> logLevel;
    std::optional<QString> externalController;
    std::optional<qint64> socksPort;
    std::optional<PickUpPointConfigResponseDataSpeedTestConfig> speedTestConfig;
    std::optional<std::vector<QString>> securityDns;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseData;
        return std::make_tuple(
            field("proxies", &R::proxies), field("tun", &R::tun), field("mode", &R::mode),
            field("dns", &R::dns), field("mixed-port", &R::mixedPort),
            field("log-level", &R::logLevel), field("external-controller", &R::externalController),
            field("socks-port", &R::socksPort), field("speedTestConfig", &R::speedTestConfig),
            field("securityDns", &R::securityDns));
    }
};

// Reaching a proxy passes two optionals, data and then data->proxies, and the list may be empty as
// well. A true success rules out none of these cases.
struct PickUpPointConfigResponseEntity : Record<PickUpPointConfigResponseEntity> {
    static constexpr std::string_view typeName = "PickUpPointConfigResponseEntity";
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<QString> requestId;
    std::optional<bool> success;
    std::optional<PickUpPointConfigResponseData> data;

    static constexpr auto fields() {
        using R = PickUpPointConfigResponseEntity;
        return std::make_tuple(field("code", &R::code), field("msg", &R::msg),
                               field("requestId", &R::requestId), field("success", &R::success),
                               field("data", &R::data));
    }
};

// The routing rules of a country.
struct GroupRuleResponseData : Record<GroupRuleResponseData> {
    static constexpr std::string_view typeName = "GroupRuleResponseData";
    // Rules keep the order in which they came, since decoding appends them one by one. An entry
    // that does not convert is left out and the following ones move up.
    std::optional<std::vector<QString>> companyRule;
    std::optional<std::vector<QString>> defaultRule;
    std::optional<qint64> groupID;
    std::optional<qint64> version;
    // Unset and false differ: unset means that no usable value came, so the caller picks the
    // fallback, for instance with value_or().
    std::optional<bool> killSwitch;

    // Since groupID and version are listed, two records with the same rules but different versions
    // are unequal under ==.
    static constexpr auto fields() {
        using R = GroupRuleResponseData;
        return std::make_tuple(field("companyRule", &R::companyRule),
                               field("defaultRule", &R::defaultRule), field("groupID", &R::groupID),
                               field("version", &R::version), field("killSwitch", &R::killSwitch));
    }
};

struct GroupRuleResponseEntity : Record<GroupRuleResponseEntity> {
    static constexpr std::string_view typeName = "GroupRuleResponseEntity";
    std::optional<QString> code;
    std::optional<GroupRuleResponseData> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = GroupRuleResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};
