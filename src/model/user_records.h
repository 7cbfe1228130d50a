/*
 * Models the JSON bodies of sign-in and of the user record as plain structs. Each struct passes
 * its own type to the `Record` base and pairs, in `fields()`, a JSON key with a member pointer for
 * every optional it declares. The structs follow the path of a sign-in: `SignInRequestEntity` is
 * answered with a base token, `GetTokenRequestEntity` trades that for a session token, and the
 * user record is then fetched with it. Payload structs come before the envelopes that hold them,
 * because `std::optional` needs a complete type.
 */
#pragma once

#include "model/record.h"

// The signed-in user's record; it carries the session token.
struct UserInfoResponseData : Record<UserInfoResponseData> {
    static constexpr std::string_view typeName = "UserInfoResponseData";
    // An unset optional differs from a zero: an absent ID is not the same as ID 0, so test for
    // presence before using the value.
    std::optional<qint64> ID;
    std::optional<QString> platform;
    // `DropOffPointApi` sends this one, not `platform`, as the "platform" query value when it asks
    // for the locations.
    std::optional<QString> queryPlatform;
    std::optional<QString> pickUpDomain;
    std::optional<QString> routerName;
    // The key that decrypts the location answer is derived from this value in
    // `DropOffPointApi::locationsOf`, so changing how it is read also affects the locations.
    std::optional<QString> uuid;
    std::optional<QString> email;
    std::optional<qint64> groupID;
    std::optional<QString> groupName;
    std::optional<qint64> companyID;
    std::optional<QString> companyName;
    // This has three states: unset, false and true. A bare `if (data.pwdIsNull)` tests only
    // presence and also passes for a stored false, so read it with `value_or` or dereference it
    // after the check.
    std::optional<bool> pwdIsNull;
    std::optional<bool> isToB;
    std::optional<QString> token;
    std::optional<qint64> expireUnix;
    std::optional<QString> newToken;
    std::optional<QString> baseToken;
    std::optional<QString> loginType;

    // The quoted text is the JSON key and the pointer says where its value lives. Renaming a C++
    // member leaves the JSON unchanged as long as the string stays, while a new member needs its
    // own entry here to be tied to a key.
    static constexpr auto fields() {
        using R = UserInfoResponseData;
        return std::make_tuple(
            field("ID", &R::ID), field("platform", &R::platform),
            field("queryPlatform", &R::queryPlatform), field("pickUpDomain", &R::pickUpDomain),
            field("routerName", &R::routerName), field("uuid", &R::uuid), field("email", &R::email),
            field("groupID", &R::groupID), field("groupName", &R::groupName),
            field("companyID", &R::companyID), field("companyName", &R::companyName),
            field("pwdIsNull", &R::pwdIsNull), field("isToB", &R::isToB), field("token", &R::token),
            field("expireUnix", &R::expireUnix), field("newToken", &R::newToken),
            field("baseToken", &R::baseToken), field("loginType", &R::loginType));
    }
};

struct UserInfoResponseEntity : Record<UserInfoResponseEntity> {
    static constexpr std::string_view typeName = "UserInfoResponseEntity";
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<QString> requestId;
    std::optional<bool> success;
    // Both levels can be missing: the envelope may arrive without "data", and a present "data" may
    // still lack single members. Reaching the uuid therefore takes two checks, first `data`, then
    // `data->uuid`.
    std::optional<UserInfoResponseData> data;

    static constexpr auto fields() {
        using R = UserInfoResponseEntity;
        return std::make_tuple(field("code", &R::code), field("msg", &R::msg),
                               field("requestId", &R::requestId), field("success", &R::success),
                               field("data", &R::data));
    }
};

// E-mail and password sign-in; the device members are sent as null.
struct SignInRequestEntity : Record<SignInRequestEntity> {
    static constexpr std::string_view typeName = "SignInRequestEntity";
    std::optional<QString> deviceCode;
    std::optional<QString> deviceName;
    std::optional<QString> deviceOs;
    std::optional<QString> deviceType;
    std::optional<QString> flag;
    std::optional<QString> password;
    std::optional<QString> username;
    std::optional<QString> verifyCode;
    std::optional<QString> fcmToken;

    // The tuple follows the declaration order here, but each entry is tied to its member by
    // pointer, so moving a declaration cannot attach a key to the wrong value.
    static constexpr auto fields() {
        using R = SignInRequestEntity;
        return std::make_tuple(field("deviceCode", &R::deviceCode),
                               field("deviceName", &R::deviceName), field("deviceOs", &R::deviceOs),
                               field("deviceType", &R::deviceType), field("flag", &R::flag),
                               field("password", &R::password), field("username", &R::username),
                               field("verifyCode", &R::verifyCode),
                               field("fcmToken", &R::fcmToken));
    }
};

struct SignInV2ResponseEntityData : Record<SignInV2ResponseEntityData> {
    static constexpr std::string_view typeName = "SignInV2ResponseEntityData";
    // This token is not yet the session token; it goes into `GetTokenRequestEntity::token` for the
    // second step of sign-in.
    std::optional<QString> baseToken;

    static constexpr auto fields() {
        return std::make_tuple(field("baseToken", &SignInV2ResponseEntityData::baseToken));
    }
};

struct SignInV2ResponseEntity : Record<SignInV2ResponseEntity> {
    static constexpr std::string_view typeName = "SignInV2ResponseEntity";
    std::optional<QString> code;
    std::optional<SignInV2ResponseEntityData> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = SignInV2ResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};

// Exchanges a base token for a session token.
struct GetTokenRequestEntity : Record<GetTokenRequestEntity> {
    static constexpr std::string_view typeName = "GetTokenRequestEntity";
    std::optional<QString> deviceCode;
    std::optional<QString> deviceName;
    std::optional<QString> deviceOs;
    std::optional<QString> deviceType;
    std::optional<QString> flag;
    // Holds the base token from the V2 sign-in answer and travels in the body;
    // `BaseApi::getTokenV2` adds no "x-token" header.
    std::optional<QString> token;
    std::optional<QString> fcmToken;

    static constexpr auto fields() {
        using R = GetTokenRequestEntity;
        return std::make_tuple(field("deviceCode", &R::deviceCode),
                               field("deviceName", &R::deviceName), field("deviceOs", &R::deviceOs),
                               field("deviceType", &R::deviceType), field("flag", &R::flag),
                               field("token", &R::token), field("fcmToken", &R::fcmToken));
    }
};

struct GetTokenResponseData : Record<GetTokenResponseData> {
    static constexpr std::string_view typeName = "GetTokenResponseData";
    std::optional<QString> deviceCode;
    std::optional<qint64> expiresAt;
    // The session token. During sign-in it can be handed to `BaseClientUserApi::getUserInfo`
    // explicitly, since the session does not hold it yet.
    std::optional<QString> token;

    static constexpr auto fields() {
        using R = GetTokenResponseData;
        return std::make_tuple(field("deviceCode", &R::deviceCode),
                               field("expiresAt", &R::expiresAt), field("token", &R::token));
    }
};

struct GetTokenResponseEntity : Record<GetTokenResponseEntity> {
    static constexpr std::string_view typeName = "GetTokenResponseEntity";
    std::optional<QString> code;
    // Keep this an optional: `ApiGroup::payloadOf` takes the payload type from `value_type` and
    // tests `data` for presence, so a plain struct here would not compile with it.
    std::optional<GetTokenResponseData> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = GetTokenResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};
