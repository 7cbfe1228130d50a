/*
 * Supplies sample JSON objects as string constants that are glued together: small objects come
 * first and are spliced into larger ones, and envelope() wraps a finished text as the data of an
 * answer. The golden test decodes a text into a record, encodes it again and compares the two, so
 * member order, spelling and JSON type are all part of a constant's meaning. A change to a small
 * text also changes the texts built from it. A piece has to stay above the texts that use it, for
 * name lookup and because the strings are built in order of definition.
 */
#pragma once

// The JSON texts of the record tests, written by hand from the API's tables. They live apart from
// the test's source because Qt's moc takes "//" inside a raw string that spans lines for a
// comment and then misses the test class.
#include <string>

namespace golden {

// Texts that several records contain; each record's row spells out the rest.
inline const std::string ipAddress =
    R"({"ip": "198.51.100.66", "isp": "Example Cloud", "port": "443", "pingPort": "8443"})";
// ipAddress is pasted in as the single element of ipInfo, so the list's closing bracket opens the
// next raw string. Spaces and line breaks between members vanish in parsing; the order of the
// members does not, and it has to be the order in which the location record writes them.
inline const std::string location =
    R"({"continent": "Asia", "city": "Tokyo", "cityCode": "TYO", "countryCode": "JP",
        "country": "Japan", "ZNodeCode": "jp-tyo-01", "status": "online",
        "iconUrl": "https://download.nuvro.app/flags/jp.png", "plat": "pc",
        "pickUpPoint": "tyo-edge", "routerName": "router-jp-tyo", "ipInfo": [)" +
    ipAddress + R"(], "isFavorite": true})";
inline const std::string favorite =
    R"({"user_uuid": "6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01", "znode_code": "jp-tyo-01",
        "area": "Japan", "city": "Tokyo"})";
inline const std::string speedRequest =
    R"({"url": "https://speed.nuvro.app/probe", "token": "q3Jt7Zx0Lw", "platform": "pc",
        "upstream_names": ["edge-primary", "edge-backup"], "router_name": "router-jp-tyo"})";
// The fraction in rtt matters: 41.75 parses as floating point, while a whole 41 would parse as an
// integer, and the comparison treats these as different types. packet_loss is the opposite case
// and stays a bare integer.
inline const std::string speedUpstream =
    R"({"name": "edge-primary", "packet_loss": 2, "rtt": 41.75, "reachable": true})";
inline const std::string ipRecord =
    R"({"request": "203.0.113.24", "startIp": "203.0.113.0", "endIP": "203.0.113.255",
        "country": "Japan", "country_code": "JP", "province": "Tokyo", "city": "Tokyo",
        "isp": "Example Telecom", "source": "ipdb"})";
inline const std::string proxySmux = R"({"enable": true, "concurrency": 8, "idle-timeout": 60})";
// Both ports are quoted here while router-level is a bare integer. The quotes are part of what is
// tested, since a record that wrote 443 instead of "443" would fail on the type.
inline const std::string proxy =
    R"({"name": "edge-primary", "server": "edge-1.nuvro.app", "sni": "edge-1.nuvro.app",
        "udp": true, "password": "", "router-id": "router-default", "source": "default",
        "port": "443", "pingPort": "8443", "type": "brimsel", "skip-cert-verify": false,
        "smux": )" +
    proxySmux + R"(, "alpn": ["h2", "http/1.1"], "router-level": 1, "is-default": true})";
inline const std::string configTun =
    R"({"enable": true, "auto-detect-interface": true, "dns-hijack": false, "auto-route": true})";
inline const std::string configDns =
    R"({"default-nameserver": ["1.1.1.1", "8.8.8.8"], "enhanced-mode": "fake-ip",
        "listen": "198.18.0.2:53", "enable": true,
        "nameserver": ["https://1.1.1.1/dns-query", "tls://8.8.8.8:853"],
        "fake-ip-range": "198.18.0.1/16"})";
inline const std::string speedTestConfig =
    R"({"uploadFileSize": 1048576, "downloadFileSize": 10485760, "pingTimes": 3})";
// Nests proxy, configTun, configDns and speedTestConfig, so an error in one of them also fails the
// rows that use this text. mixed-port and socks-port are bare integers, unlike the quoted port
// inside the nested proxy.
inline const std::string config = R"({"proxies": [)" + proxy + R"(], "tun": )" + configTun +
                                  R"(, "mode": "rule", "dns": )" + configDns +
                                  R"(, "mixed-port": 17890, "log-level": "info",
        "external-controller": "127.0.0.1:19090", "socks-port": 17891, "speedTestConfig": )" +
                                  speedTestConfig + R"(, "securityDns": ["1.1.1.1", "9.9.9.9"]})";
inline const std::string ruleSet =
    R"({"companyRule": ["DOMAIN-SUFFIX,corp.example,DIRECT"],
        "defaultRule": ["DOMAIN-SUFFIX,nuvro.app,DIRECT", "GEOIP,JP,DIRECT", "MATCH,smart"],
        "groupID": 10, "version": 14, "killSwitch": false})";
// The same three members as proxySmux, but with concurrency and idle-timeout quoted. The two texts
// can't be exchanged: the record for this one would turn 8 into "8" and no longer match its input.
inline const std::string documentSmux =
    R"({"enable": true, "concurrency": "8", "idle-timeout": "60"})";
// Differs from proxy in member order, in the quoted router-level and in having no pingPort, so it
// needs a text of its own.
inline const std::string documentProxy =
    R"({"alpn": ["h2", "http/1.1"], "name": "edge-primary", "password": "c2Vzc2lvbg==",
        "port": "443", "router-id": "router-jp-tyo", "router-level": "1",
        "server": "edge-1.nuvro.app", "skip-cert-verify": false, "smux": )" +
    documentSmux + R"(, "sni": "edge-1.nuvro.app", "source": "jp-tyo-01", "type": "brimsel",
        "udp": true, "is-default": true})";
inline const std::string documentDns =
    R"({"enable": true, "listen": "198.18.0.2:53", "fake-ip-range": "198.18.0.1/16",
        "enhanced-mode": "fake-ip", "default-nameserver": ["1.1.1.1"],
        "nameserver": ["https://1.1.1.1/dns-query"]})";
inline const std::string documentTun =
    R"({"auto-detect-interface": true, "auto-route": true, "dns-hijack": true, "enable": true})";
inline const std::string tomlProfile = R"({"store_fake_ip": false})";
inline const std::string tomlDns =
    R"({"enable": true, "listen": "198.18.0.2:53", "enhanced_mode": "fake-ip",
        "fake_ip_range": "198.18.0.1/16", "nameserver": ["https://1.1.1.1/dns-query"],
        "default_nameserver": ["1.1.1.1"]})";
// dns_hijack is a list in this format, whereas configTun and documentTun have a boolean under the
// hyphenated name.
inline const std::string tomlTun =
    R"({"enable": true, "dns_hijack": [], "auto_route": true, "auto_detect_interface": false})";
// The port is a bare 443 here, while the other two proxy texts quote it.
inline const std::string tomlProxy =
    R"({"name": "edge-primary", "protocol": "trojanx", "server": "edge-1.nuvro.app",
        "sni": "edge-1.nuvro.app", "port": 443, "password": "session-token",
        "alpn": ["h2"], "skip_cert_verify": false, "router_name": "router-jp-tyo",
        "source_name": "jp-tyo-01", "quic": false, "quic_max_stream_in_conn": 64,
        "amux": true, "amux_max_accepts": 16, "amux_concurrency": 8, "enable_session": true})";
inline const std::string tomlTracing =
    R"({"log_path": "/data/app/assets/.config/nuvro/logs/nuvro.log",
        "max_file_size": 31457280, "max_files": 3})";
inline const std::string user =
    R"({"ID": 1001, "platform": "windows", "queryPlatform": "pc",
        "pickUpDomain": "pick.nuvro.app", "routerName": "smart-personal",
        "uuid": "6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01", "email": "alice@nuvro.app",
        "groupID": 10, "groupName": "Personal", "companyID": 1, "companyName": "Nuvro Personal",
        "pwdIsNull": false, "isToB": false, "token": "q3Jt7Zx0Lw", "expireUnix": 1768550400,
        "newToken": "Hc9vB2nR4k", "baseToken": "b7Kd2Qp9Xe", "loginType": "password"})";
inline const std::string baseToken = R"({"baseToken": "b7Kd2Qp9Xe"})";
inline const std::string sessionToken =
    R"({"deviceCode": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "expiresAt": 1768550400,
        "token": "q3Jt7Zx0Lw"})";
// updatedAt and loginDate name the same moment in different units: 1765958400 seconds and
// 1765958400000 milliseconds. The second doesn't fit in 32 bits, so a narrower field would change
// it. deviceID is text although it holds digits, and licenseId is a number.
inline const std::string device =
    R"({"isCurrent": false, "code": "5f3c9a0e-7d21-4b8e-a6f4-2c1b0d9e8f73", "deviceID": "700123",
        "isOnline": true, "licenseId": 88, "name": "LENOVO", "os": "Windows 11",
        "type": "windows", "updatedAt": 1765958400, "userUuid": "6c1f5f0e-2a47-4b0e-9f43-0c1d5b7a9e01",
        "loginDate": 1765958400000})";
inline const std::string ticket =
    R"({"feedbackContent": "The connection drops on hotel Wi-Fi.",
        "images": ["https://download.nuvro.app/uploads/5001/screen.png"], "orderId": 5001,
        "orderStatus": "3", "userEmail": "alice@nuvro.app", "userReadStatus": "0",
        "createTimestamp": 1764547200000})";
inline const std::string reply =
    R"({"replyId": 9001, "orderId": 5001, "replyContent": "Does it also happen in TUN mode?",
        "images": [], "createTimestamp": 1764550800000, "type": "0"})";
inline const std::string unread = R"({"flag": true, "unReadCount": 2})";
inline const std::string version =
    R"({"apkMd5": "9e107d9d372bb6826bd81d3542a419d6", "apkSize": 1572864,
        "createdAt": "2026-11-20T08:00:00Z",
        "downloadURL": "https://download.nuvro.app/windows/Nuvro-1.2.0.zip", "id": 31,
        "minVersionCode": "0.9.0", "modifyContent": "Faster connection start.",
        "type": "windows", "updateStatus": 1, "updatedAt": "2026-11-21T09:30:00Z",
        "versionCode": 120, "versionName": "1.2.0"})";

// An envelope around `data`, with "requestId" for the answers that carry one.
inline std::string envelope(const std::string& data, bool withRequestId) {
    // The flag changes the order as well as the members: with an id, data comes last, after
    // success; without one, data follows code directly. data is inserted unquoted and unchecked,
    // so it must already be valid JSON, and a caller who wants a list adds the brackets itself.
    return withRequestId
               ? R"({"code": "SUCCESS", "msg": "", "requestId": "8d2f0c1e", "success": true,
                    "data": )" +
                     data + "}"
               : R"({"code": "SUCCESS", "data": )" + data + R"(, "msg": "", "success": true})";
}

}  // namespace golden
