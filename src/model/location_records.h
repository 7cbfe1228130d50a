/*
 * Describes the location, favourites, speed-test and encrypted-answer JSON as structs, each
 * listing its members once in fields(). Record walks that list to fill the members in fromJson, to
 * write them in toJson, and to compare two records by their written forms. A location answer takes
 * two steps: EncryptionResponseEntity gives the ciphertext, and the text decrypted from it is read
 * as DropOffPointsResponseEntity. Nested records stand above their holders because a record held
 * in std::optional must already be complete. A member left out of fields() still compiles but is
 * neither read, written nor compared.
 */
#pragma once

#include "model/record.h"

// One address of a location.
struct DropOffPointsResponseArrayIpInfo : Record<DropOffPointsResponseArrayIpInfo> {
    static constexpr std::string_view typeName = "DropOffPointsResponseArrayIpInfo";
    std::optional<QString> ip;
    std::optional<QString> isp;
    std::optional<QString> port;
    std::optional<QString> pingPort;

    // JSON names are matched exactly, including case. A member missing from the JSON stays unset,
    // and writing the entry back gives it as null rather than leaving it out.
    static constexpr auto fields() {
        using R = DropOffPointsResponseArrayIpInfo;
        return std::make_tuple(field("ip", &R::ip), field("isp", &R::isp), field("port", &R::port),
                               field("pingPort", &R::pingPort));
    }
};

// One location (exit point) of the service. Absent means "smart": the service chooses.
struct DropOffPointsResponseArray : Record<DropOffPointsResponseArray> {
    static constexpr std::string_view typeName = "DropOffPointsResponseArray";
    // Not part of the JSON: marks the synthetic "smart" row of the favourites list.
    bool isSmartEntry = false;
    std::optional<QString> continent;
    std::optional<QString> city;
    std::optional<QString> cityCode;
    std::optional<QString> countryCode;
    std::optional<QString> country;
    std::optional<QString> ZNodeCode;
    std::optional<QString> status;
    std::optional<QString> iconUrl;
    std::optional<QString> plat;
    std::optional<QString> pickUpPoint;
    std::optional<QString> routerName;
    // A value that is not a list leaves this unset, while a list keeps just the elements that
    // convert. From three elements with a bad second one, two remain and the third moves to index
    // 1, so positions need not match the JSON.
    std::optional<std::vector<DropOffPointsResponseArrayIpInfo>> ipInfo;
    // Takes part in == but not in isSame(): a changed favourite mark makes two copies unequal
    // while they still count as the same location.
    std::optional<bool> isFavorite;

    // isSmartEntry is not listed, so fromJson leaves it false, toJson does not write it, and two
    // rows that differ only in it are equal under ==. Code that must tell the smart row from the
    // others has to test the flag itself.
    static constexpr auto fields() {
        using R = DropOffPointsResponseArray;
        return std::make_tuple(
            field("continent", &R::continent), field("city", &R::city),
            field("cityCode", &R::cityCode), field("countryCode", &R::countryCode),
            field("country", &R::country), field("ZNodeCode", &R::ZNodeCode),
            field("status", &R::status), field("iconUrl", &R::iconUrl), field("plat", &R::plat),
            field("pickUpPoint", &R::pickUpPoint), field("routerName", &R::routerName),
            field("ipInfo", &R::ipInfo), field("isFavorite", &R::isFavorite));
    }

    // Identity for selection and favourites: node code, country and city.
    QString identityKey() const;
    // Compares the identityKey() of both sides, where a missing part becomes the text "null": node
    // code "A1", country "Japan" and no city give "A1_Japan_null". An absent `other`, the smart
    // choice, is never the same, whatever this record holds.
    bool isSame(const std::optional<DropOffPointsResponseArray>& other) const;
};

// The decrypted location answer.
struct DropOffPointsResponseEntity : Record<DropOffPointsResponseEntity> {
    static constexpr std::string_view typeName = "DropOffPointsResponseEntity";
    // The three lists are read independently: a missing or malformed one leaves its member unset
    // and the others still load. Check each before walking it, as unset and empty are different
    // states.
    std::optional<std::vector<DropOffPointsResponseArray>> beginArray;
    std::optional<std::vector<DropOffPointsResponseArray>> array;
    std::optional<std::vector<DropOffPointsResponseArray>> endArray;

    static constexpr auto fields() {
        using R = DropOffPointsResponseEntity;
        return std::make_tuple(field("beginArray", &R::beginArray), field("array", &R::array),
                               field("endArray", &R::endArray));
    }
};

// Carries the text still encrypted: fromJson does no decryption, so the text has to be decrypted
// and parsed before DropOffPointsResponseEntity can be read from it.
struct EncryptionResponseData : Record<EncryptionResponseData> {
    static constexpr std::string_view typeName = "EncryptionResponseData";
    std::optional<QString> ciphertext;

    static constexpr auto fields() {
        return std::make_tuple(field("ciphertext", &EncryptionResponseData::ciphertext));
    }
};

// Envelope of an encrypted answer.
struct EncryptionResponseEntity : Record<EncryptionResponseEntity> {
    static constexpr std::string_view typeName = "EncryptionResponseEntity";
    std::optional<QString> code;
    std::optional<EncryptionResponseData> data;
    std::optional<QString> msg;
    // Has three states: unset, false and true. Testing the optional alone asks whether a value
    // came, so a received false passes such a test too; compare the value itself.
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = EncryptionResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};

// One favourite location as the service keeps it; "area" is the country name.
struct FavoriteLocationsResponseData : Record<FavoriteLocationsResponseData> {
    static constexpr std::string_view typeName = "FavoriteLocationsResponseData";
    std::optional<QString> userUuid;
    std::optional<QString> znodeCode;
    std::optional<QString> area;
    std::optional<QString> city;

    // C++ and JSON names differ here: znodeCode is read from "znode_code", while the location
    // record reads its node code from "ZNodeCode". To match a favourite with a location, compare
    // znodeCode, area and city with ZNodeCode, country and city.
    static constexpr auto fields() {
        using R = FavoriteLocationsResponseData;
        return std::make_tuple(field("user_uuid", &R::userUuid), field("znode_code", &R::znodeCode),
                               field("area", &R::area), field("city", &R::city));
    }
};

struct FavoriteLocationsResponseEntity : Record<FavoriteLocationsResponseEntity> {
    static constexpr std::string_view typeName = "FavoriteLocationsResponseEntity";
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<QString> requestId;
    std::optional<bool> success;
    std::optional<std::vector<FavoriteLocationsResponseData>> data;

    static constexpr auto fields() {
        using R = FavoriteLocationsResponseEntity;
        return std::make_tuple(field("code", &R::code), field("msg", &R::msg),
                               field("requestId", &R::requestId), field("success", &R::success),
                               field("data", &R::data));
    }
};

// Body of adding and of removing a favourite.
struct AddFavoriteRequestEntity : Record<AddFavoriteRequestEntity> {
    static constexpr std::string_view typeName = "AddFavoriteRequestEntity";
    // toJson does not check that a required field was set: an unset one goes out as null, so set
    // all three before building the body.
    Required<QString> znodeCode;
    Required<QString> area;
    Required<QString> city;

    static constexpr auto fields() {
        using R = AddFavoriteRequestEntity;
        return std::make_tuple(field("znode_code", &R::znodeCode), field("area", &R::area),
                               field("city", &R::city));
    }
};

// Speed-test records: known to the converter, not sent or read by the client today.
struct DropOffPointSpeedRequestEntity : Record<DropOffPointSpeedRequestEntity> {
    static constexpr std::string_view typeName = "DropOffPointSpeedRequestEntity";
    // Not optional, so it cannot be unset: a missing or unconvertible "url" keeps the default, and
    // toJson writes text rather than null.
    QString url = QStringLiteral("");
    std::optional<QString> token;
    std::optional<QString> platform;
    std::optional<std::vector<QString>> upstreamNames;
    std::optional<QString> routerName;

    static constexpr auto fields() {
        using R = DropOffPointSpeedRequestEntity;
        return std::make_tuple(
            field("url", &R::url), field("token", &R::token), field("platform", &R::platform),
            field("upstream_names", &R::upstreamNames), field("router_name", &R::routerName));
    }
};

struct DropOffPointSpeedResponseUpstream : Record<DropOffPointSpeedResponseUpstream> {
    static constexpr std::string_view typeName = "DropOffPointSpeedResponseUpstream";
    std::optional<QString> name;
    std::optional<qint64> packetLoss;
    std::optional<double> rtt;
    std::optional<bool> reachable;

    static constexpr auto fields() {
        using R = DropOffPointSpeedResponseUpstream;
        return std::make_tuple(field("name", &R::name), field("packet_loss", &R::packetLoss),
                               field("rtt", &R::rtt), field("reachable", &R::reachable));
    }
};

struct DropOffPointSpeedResponseEntity : Record<DropOffPointSpeedResponseEntity> {
    static constexpr std::string_view typeName = "DropOffPointSpeedResponseEntity";
    // A number here, whereas the other envelopes in this header hold code as text, so a comparison
    // written for them does not fit this one.
    std::optional<qint64> code;
    std::optional<QString> error;
    std::optional<QString> localId;
    std::optional<QString> routerName;
    std::optional<std::vector<DropOffPointSpeedResponseUpstream>> upstream;
    // Any JSON value, kept as the service sent it.
    std::optional<Json> upstreamStats;

    static constexpr auto fields() {
        using R = DropOffPointSpeedResponseEntity;
        return std::make_tuple(field("code", &R::code), field("error", &R::error),
                               field("local_id", &R::localId), field("router_name", &R::routerName),
                               field("upstream", &R::upstream),
                               field("upstream_stats", &R::upstreamStats));
    }
};

// The pick-up point list: an older form of the location list, known to the converter only.
struct PickUpPointListResponseDataIpInfo : Record<PickUpPointListResponseDataIpInfo> {
    static constexpr std::string_view typeName = "PickUpPointListResponseDataIpInfo";
    std::optional<QString> ip;
    std::optional<QString> isp;
    std::optional<QString> port;
    std::optional<QString> pingPort;

    static constexpr auto fields() {
        using R = PickUpPointListResponseDataIpInfo;
        return std::make_tuple(field("ip", &R::ip), field("isp", &R::isp), field("port", &R::port),
                               field("pingPort", &R::pingPort));
    }
};

// Has the members of DropOffPointsResponseArray except plat, pickUpPoint and isFavorite, and has
// no identityKey(). If the JSON holds those three, fromJson ignores them and writing the record
// back loses them.
struct PickUpPointListResponseData : Record<PickUpPointListResponseData> {
    static constexpr std::string_view typeName = "PickUpPointListResponseData";
    std::optional<QString> continent;
    std::optional<QString> city;
    std::optional<QString> cityCode;
    std::optional<QString> countryCode;
    std::optional<QString> country;
    std::optional<QString> ZNodeCode;
    std::optional<QString> status;
    std::optional<QString> iconUrl;
    std::optional<QString> routerName;
    std::optional<std::vector<PickUpPointListResponseDataIpInfo>> ipInfo;

    static constexpr auto fields() {
        using R = PickUpPointListResponseData;
        return std::make_tuple(field("continent", &R::continent), field("city", &R::city),
                               field("cityCode", &R::cityCode),
                               field("countryCode", &R::countryCode), field("country", &R::country),
                               field("ZNodeCode", &R::ZNodeCode), field("status", &R::status),
                               field("iconUrl", &R::iconUrl), field("routerName", &R::routerName),
                               field("ipInfo", &R::ipInfo));
    }
};

// A "data" that is not a list leaves data unset although code, msg and success are still read, so
// a true success does not prove that data is there.
struct PickUpPointListResponseEntity : Record<PickUpPointListResponseEntity> {
    static constexpr std::string_view typeName = "PickUpPointListResponseEntity";
    std::optional<QString> code;
    std::optional<std::vector<PickUpPointListResponseData>> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = PickUpPointListResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};
