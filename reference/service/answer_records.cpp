/*
 * Copies chosen members out of stored JSON into the records the service sends. Each record starts
 * with one pick of its top-level members; inner objects and lists are then narrowed in place by
 * nested and nestedList, so extra members in the state do not reach the client at any narrowed
 * level. The functions keep nothing between calls and leave the stored value unchanged.
 */
#include "answer_records.h"

namespace AnswerRecords {

namespace {

// A nested record: picked when the state holds an object, otherwise kept as it is (null stays
// null, and a value of another type shows the client what the state holds).
Json nested(const Json& value, std::initializer_list<const char*> members) {
    return value.is_object() ? pick(value, members) : value;
}

// A list of records, each picked like `nested`.
Json nestedList(const Json& value, Json (*record)(const Json&)) {
    if (!value.is_array()) {
        return value;
    }
    Json list = Json::array();
    for (const Json& element : value) {
        // An element that is not an object is copied unchanged, so the list keeps its length and
        // order.
        list.push_back(element.is_object() ? record(element) : element);
    }
    return list;
}

Json locationAddress(const Json& stored) {
    return pick(stored, {"ip", "isp", "port", "pingPort"});
}

Json proxy(const Json& stored) {
    Json out = pick(stored, {"name", "server", "sni", "udp", "password", "router-id", "source",
                             "port", "pingPort", "type", "skip-cert-verify", "smux", "alpn",
                             "router-level", "is-default"});
    // This works on the copy that pick made, where "smux" is present even if the state lacks it. A
    // null then passes through nested unchanged instead of becoming an object full of nulls.
    out["smux"] = nested(out["smux"], {"enable", "concurrency", "idle-timeout"});
    return out;
}

}  // namespace

Json pick(const Json& source, std::initializer_list<const char*> members) {
    Json out = Json::object();
    for (const char* member : members) {
        // The object test guards the lookup, so a source that is null or a list still gives an
        // object with all the members, each null.
        const auto it = source.is_object() ? source.find(member) : source.end();
        out[member] = source.is_object() && it != source.end() ? *it : Json();
    }
    return out;
}

Json ipInfo(const Json& stored) {
    return pick(stored, {"request", "startIp", "endIP", "country", "country_code", "province",
                         "city", "isp", "source"});
}

Json location(const Json& stored, bool favorite) {
    Json out = pick(
        stored, {"continent", "city", "cityCode", "countryCode", "country", "ZNodeCode", "status",
                 "iconUrl", "plat", "pickUpPoint", "routerName", "ipInfo", "isFavorite"});
    out["ipInfo"] = nestedList(out["ipInfo"], &locationAddress);
    // Overwrites whatever the state holds under this name, since the mark depends on the user who
    // asks.
    out["isFavorite"] = favorite;
    return out;
}

Json connectionConfig(const Json& stored) {
    Json out =
        pick(stored, {"proxies", "tun", "mode", "dns", "mixed-port", "log-level",
                      "external-controller", "socks-port", "speedTestConfig", "securityDns"});
    out["proxies"] = nestedList(out["proxies"], &proxy);
    out["tun"] =
        nested(out["tun"], {"enable", "auto-detect-interface", "dns-hijack", "auto-route"});
    out["dns"] = nested(out["dns"], {"default-nameserver", "enhanced-mode", "listen", "enable",
                                     "nameserver", "fake-ip-range"});
    out["speedTestConfig"] =
        nested(out["speedTestConfig"], {"uploadFileSize", "downloadFileSize", "pingTimes"});
    return out;
}

}  // namespace AnswerRecords
