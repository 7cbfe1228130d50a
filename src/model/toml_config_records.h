/*
 * Holds the core's configuration in memory as a tree, with TomlConfigEntity at the root and the
 * profile, DNS, tun, proxy and tracing parts below it. toJson turns the tree into the map that
 * precedes the TOML writer. Members with a default are written even when nobody sets them. Unset
 * members are written as null, for which TOML has no value, so the step after toJson has to deal
 * with nulls.
 */
#pragma once

#include "model/record.h"

// The core's TOML configuration document, as a map before the TOML writer. Fixed values of the
// document are the fields' defaults.
struct TomlConfigProfile : Record<TomlConfigProfile> {
    static constexpr std::string_view typeName = "TomlConfigProfile";
    // The default survives a missing member but not a bad one: reading an object without
    // "store_fake_ip" keeps false, while a value that does not convert resets the optional, which
    // is then written as null.
    std::optional<bool> storeFakeIp = false;

    static constexpr auto fields() {
        return std::make_tuple(field("store_fake_ip", &TomlConfigProfile::storeFakeIp));
    }
};

struct TomlConfigDns : Record<TomlConfigDns> {
    static constexpr std::string_view typeName = "TomlConfigDns";
    std::optional<bool> enable;
    std::optional<QString> listen;
    std::optional<QString> enhancedMode;
    std::optional<QString> fakeIpRange;
    std::optional<std::vector<QString>> nameserver;
    std::optional<std::vector<QString>> defaultNameserver;

    static constexpr auto fields() {
        using R = TomlConfigDns;
        return std::make_tuple(field("enable", &R::enable), field("listen", &R::listen),
                               field("enhanced_mode", &R::enhancedMode),
                               field("fake_ip_range", &R::fakeIpRange),
                               field("nameserver", &R::nameserver),
                               field("default_nameserver", &R::defaultNameserver));
    }
};

struct TomlConfigTun : Record<TomlConfigTun> {
    static constexpr std::string_view typeName = "TomlConfigTun";
    std::optional<bool> enable;
    // Starts as an empty list rather than unset, so toJson writes [] and not null.
    std::optional<std::vector<QString>> dnsHijack = std::vector<QString>();
    std::optional<bool> autoRoute;
    std::optional<bool> autoDetectInterface = false;

    static constexpr auto fields() {
        using R = TomlConfigTun;
        return std::make_tuple(field("enable", &R::enable), field("dns_hijack", &R::dnsHijack),
                               field("auto_route", &R::autoRoute),
                               field("auto_detect_interface", &R::autoDetectInterface));
    }
};

struct TomlConfigProxies : Record<TomlConfigProxies> {
    static constexpr std::string_view typeName = "TomlConfigProxies";
    std::optional<QString> name;
    std::optional<QString> protocol = QStringLiteral("trojanx");
    std::optional<QString> server;
    std::optional<QString> sni;
    // Has no default, so whoever fills the record must set it; otherwise it is written as null, as
    // are server and password.
    std::optional<qint64> port;
    std::optional<QString> password;
    std::optional<std::vector<QString>> alpn;
    std::optional<bool> skipCertVerify;
    std::optional<QString> routerName;
    std::optional<QString> sourceName;
    std::optional<bool> quic = false;
    std::optional<qint64> quicMaxStreamInConn = 64;
    // Unlike the quic settings and amuxMaxAccepts around it, this switch has no default, and
    // neither has amuxConcurrency. A record filled without them writes null for both.
    std::optional<bool> amux;
    std::optional<qint64> amuxMaxAccepts = 16;
    std::optional<qint64> amuxConcurrency;
    std::optional<bool> enableSession = true;

    static constexpr auto fields() {
        using R = TomlConfigProxies;
        return std::make_tuple(
            field("name", &R::name), field("protocol", &R::protocol), field("server", &R::server),
            field("sni", &R::sni), field("port", &R::port), field("password", &R::password),
            field("alpn", &R::alpn), field("skip_cert_verify", &R::skipCertVerify),
            field("router_name", &R::routerName), field("source_name", &R::sourceName),
            field("quic", &R::quic), field("quic_max_stream_in_conn", &R::quicMaxStreamInConn),
            field("amux", &R::amux), field("amux_max_accepts", &R::amuxMaxAccepts),
            field("amux_concurrency", &R::amuxConcurrency),
            field("enable_session", &R::enableSession));
    }
};

struct TomlConfigTracing : Record<TomlConfigTracing> {
    static constexpr std::string_view typeName = "TomlConfigTracing";
    std::optional<QString> logPath;
    // 31457280 is 30 * 1024 * 1024.
    std::optional<qint64> maxFileSize = 31457280;
    std::optional<qint64> maxFiles = 3;

    static constexpr auto fields() {
        using R = TomlConfigTracing;
        return std::make_tuple(field("log_path", &R::logPath),
                               field("max_file_size", &R::maxFileSize),
                               field("max_files", &R::maxFiles));
    }
};

struct TomlConfigEntity : Record<TomlConfigEntity> {
    static constexpr std::string_view typeName = "TomlConfigEntity";
    std::optional<qint64> port;
    std::optional<qint64> socksPort;
    std::optional<bool> allowLan = false;
    std::optional<QString> bindAddress = QStringLiteral("*");
    std::optional<QString> logLevel;
    std::optional<bool> ipv6 = false;
    std::optional<qint64> inboundSendBuffer;
    std::optional<qint64> inboundRecvBuffer;
    std::optional<qint64> outboundSendBuffer;
    std::optional<qint64> outboundRecvBuffer;
    std::optional<qint64> tunFd;
    std::optional<QString> clientVersion;
    std::optional<QString> interfaceName;
    // Written in the order held here, as encode appends the elements one by one.
    std::optional<std::vector<QString>> rules;
    // This part and the ones below have no default, so their inner defaults take effect only once
    // the part is created. A fresh TomlConfigEntity writes "profile" as null; after a default
    // TomlConfigProfile is assigned, it is written with store_fake_ip false.
    std::optional<TomlConfigProfile> profile;
    std::optional<TomlConfigDns> dns;
    std::optional<TomlConfigTun> tun;
    std::optional<std::vector<TomlConfigProxies>> proxies;
    std::optional<TomlConfigTracing> tracing;

    // Plain values and the rules list come before the nested records. TOML takes a key that
    // follows a table header as part of that table, so a new root value belongs above profile in
    // this list.
    static constexpr auto fields() {
        using R = TomlConfigEntity;
        return std::make_tuple(
            field("port", &R::port), field("socks_port", &R::socksPort),
            field("allow_lan", &R::allowLan), field("bind_address", &R::bindAddress),
            field("log_level", &R::logLevel), field("ipv6", &R::ipv6),
            field("inbound_send_buffer", &R::inboundSendBuffer),
            field("inbound_recv_buffer", &R::inboundRecvBuffer),
            field("outbound_send_buffer", &R::outboundSendBuffer),
            field("outbound_recv_buffer", &R::outboundRecvBuffer), field("tun_fd", &R::tunFd),
            field("client_version", &R::clientVersion), field("interface_name", &R::interfaceName),
            field("rules", &R::rules), field("profile", &R::profile), field("dns", &R::dns),
            field("tun", &R::tun), field("proxies", &R::proxies), field("tracing", &R::tracing));
    }
};
