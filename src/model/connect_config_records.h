/*
 * Models the configuration document as nested records: ConnectConfigEntity is the root and holds
 * the proxy list, the DNS section and the tun section, and each proxy may hold a smux section.
 * fields() maps the camel-case members to the hyphenated names of the document, so the literals
 * there define the format, not the member names. The tun switches are Required instead of
 * optional, and isComplete() reports whether they can be read without an exception.
 */
#pragma once

#include "model/record.h"

// The core's JSON configuration document. The proxy and smux records read the service's
// configuration, whose integers they keep as decimal text.
struct ConnectConfigProxiesSmux : Record<ConnectConfigProxiesSmux> {
    static constexpr std::string_view typeName = "ConnectConfigProxiesSmux";
    std::optional<bool> enable;
    // JsonConvert turns a JSON number into this text through textForm, so 8 arrives as "8"; a
    // value that is already a JSON string is kept unchanged.
    std::optional<QString> concurrency;
    std::optional<QString> idleTimeout;

    static constexpr auto fields() {
        using R = ConnectConfigProxiesSmux;
        return std::make_tuple(field("enable", &R::enable), field("concurrency", &R::concurrency),
                               field("idle-timeout", &R::idleTimeout));
    }
};

struct ConnectConfigProxies : Record<ConnectConfigProxies> {
    static constexpr std::string_view typeName = "ConnectConfigProxies";
    std::optional<std::vector<QString>> alpn;
    std::optional<QString> name;
    std::optional<QString> password;
    // Text here, but an integer for mixedPort and socksPort in the root record, so a port copied
    // between them needs converting: 443 is held as "443".
    std::optional<QString> port;
    std::optional<QString> routerId;
    std::optional<QString> routerLevel;
    std::optional<QString> server;
    std::optional<bool> skipCertVerify;
    std::optional<ConnectConfigProxiesSmux> smux;
    std::optional<QString> sni;
    std::optional<QString> source;
    std::optional<QString> type;
    std::optional<bool> udp;
    std::optional<bool> isDefault;

    static constexpr auto fields() {
        using R = ConnectConfigProxies;
        return std::make_tuple(
            field("alpn", &R::alpn), field("name", &R::name), field("password", &R::password),
            field("port", &R::port), field("router-id", &R::routerId),
            field("router-level", &R::routerLevel), field("server", &R::server),
            field("skip-cert-verify", &R::skipCertVerify), field("smux", &R::smux),
            field("sni", &R::sni), field("source", &R::source), field("type", &R::type),
            field("udp", &R::udp), field("is-default", &R::isDefault));
    }
};

struct ConnectConfigDns : Record<ConnectConfigDns> {
    static constexpr std::string_view typeName = "ConnectConfigDns";
    std::optional<bool> enable;
    std::optional<QString> listen;
    std::optional<QString> fakeIpRange;
    std::optional<QString> enhancedMode;
    // In convertListNotNull a null element empties the whole list: one address followed by null
    // gives no servers, not one.
    std::optional<std::vector<QString>> defaultNameserver;
    std::optional<std::vector<QString>> nameserver;

    static constexpr auto fields() {
        using R = ConnectConfigDns;
        return std::make_tuple(field("enable", &R::enable), field("listen", &R::listen),
                               field("fake-ip-range", &R::fakeIpRange),
                               field("enhanced-mode", &R::enhancedMode),
                               field("default-nameserver", &R::defaultNameserver),
                               field("nameserver", &R::nameserver));
    }
};

struct ConnectConfigTun : Record<ConnectConfigTun> {
    static constexpr std::string_view typeName = "ConnectConfigTun";
    Required<bool> autoDetectInterface;
    Required<bool> autoRoute;
    Required<bool> dnsHijack;
    Required<bool> enable;

    static constexpr auto fields() {
        using R = ConnectConfigTun;
        return std::make_tuple(field("auto-detect-interface", &R::autoDetectInterface),
                               field("auto-route", &R::autoRoute),
                               field("dns-hijack", &R::dnsHijack), field("enable", &R::enable));
    }
    // Call this before reading the switches with get(), which throws UnsetFieldError on an unset
    // one. It tests presence, not value: four switches set to false are still complete.
    bool isComplete() const {
        return autoDetectInterface.isSet() && autoRoute.isSet() && dnsHijack.isSet() &&
               enable.isSet();
    }
};

struct ConnectConfigEntity : Record<ConnectConfigEntity> {
    static constexpr std::string_view typeName = "ConnectConfigEntity";
    std::optional<QString> externalController;
    std::optional<QString> logLevel;
    std::optional<qint64> mixedPort;
    // A plain value, unlike its optional neighbours: it starts at 0, so a port that was never
    // assigned cannot be told from an explicit 0.
    qint64 socksPort = 0;
    std::optional<QString> clientVersion;
    std::optional<QString> mode;
    std::optional<std::vector<ConnectConfigProxies>> proxies;
    std::optional<ConnectConfigDns> dns;
    std::optional<std::vector<QString>> rules;
    // A section that is present may still lack some of its switches, so having a value here does
    // not replace the isComplete() check.
    std::optional<ConnectConfigTun> tun;
    std::optional<QString> interfaceName;

    static constexpr auto fields() {
        using R = ConnectConfigEntity;
        return std::make_tuple(
            field("external-controller", &R::externalController), field("log-level", &R::logLevel),
            field("mixed-port", &R::mixedPort), field("socks-port", &R::socksPort),
            field("client-version", &R::clientVersion), field("mode", &R::mode),
            field("proxies", &R::proxies), field("dns", &R::dns), field("rules", &R::rules),
            field("tun", &R::tun), field("interface-name", &R::interfaceName));
    }
};
