/*
 * Declares the JSON shapes for e-mail sign-up, password changes, sign-out and the account's device
 * list. Each record names itself in typeName, the key under which JsonConvert registers its
 * decoder, and lists its JSON names with their members in fields(). The fromJson that the
 * registered decoder calls comes from the Record base, as no struct here defines it. A new record
 * also has to join the registration list in json_convert_content.cpp, or converting to it fails as
 * unimplemented.
 */
#pragma once

#include "model/record.h"

// Requests of the e-mail account screens; passwords travel encrypted.
struct SendEmailCodeEntity : Record<SendEmailCodeEntity> {
    static constexpr std::string_view typeName = "SendEmailCodeEntity";
    std::optional<QString> email;

    // The first argument is the name in the JSON, the second the member it belongs to; a member
    // can be renamed without changing the JSON as long as the literal stays.
    static constexpr auto fields() {
        return std::make_tuple(field("email", &SendEmailCodeEntity::email));
    }
};

struct SignUpRequestEntity : Record<SignUpRequestEntity> {
    static constexpr std::string_view typeName = "SignUpRequestEntity";
    std::optional<QString> deviceCode;
    std::optional<QString> email;
    std::optional<QString> password;
    // Starts out holding a value, while the other members start as nullopt, so it counts as set
    // even when the caller never assigns it.
    std::optional<QString> shareCode = QStringLiteral("");
    std::optional<QString> verifyCode;

    static constexpr auto fields() {
        using R = SignUpRequestEntity;
        return std::make_tuple(field("deviceCode", &R::deviceCode), field("email", &R::email),
                               field("password", &R::password), field("shareCode", &R::shareCode),
                               field("verifyCode", &R::verifyCode));
    }
};

struct ForgetPasswordRequestEntity : Record<ForgetPasswordRequestEntity> {
    static constexpr std::string_view typeName = "ForgetPasswordRequestEntity";
    std::optional<QString> code;
    std::optional<QString> email;
    std::optional<QString> password;

    static constexpr auto fields() {
        using R = ForgetPasswordRequestEntity;
        return std::make_tuple(field("code", &R::code), field("email", &R::email),
                               field("password", &R::password));
    }
};

struct InitPasswordRequestEntity : Record<InitPasswordRequestEntity> {
    static constexpr std::string_view typeName = "InitPasswordRequestEntity";
    std::optional<QString> password;

    static constexpr auto fields() {
        return std::make_tuple(field("password", &InitPasswordRequestEntity::password));
    }
};

struct ModifyPasswordRequestEntity : Record<ModifyPasswordRequestEntity> {
    static constexpr std::string_view typeName = "ModifyPasswordRequestEntity";
    // Both passwords have the same type, so the compiler does not notice when they are swapped;
    // assign them by name.
    std::optional<QString> newPwd;
    std::optional<QString> oldPwd;

    static constexpr auto fields() {
        using R = ModifyPasswordRequestEntity;
        return std::make_tuple(field("newPwd", &R::newPwd), field("oldPwd", &R::oldPwd));
    }
};

// One device signed in to the account.
struct DeviceListResponseData : Record<DeviceListResponseData> {
    static constexpr std::string_view typeName = "DeviceListResponseData";
    // Set by the client for this device's entry.
    bool isCurrent = false;
    // Reading a Required member through get() throws UnsetFieldError when the answer lacked it, so
    // check isSet() or use asOptional() for a device entry that may be incomplete.
    Required<QString> code;
    Required<QString> deviceID;
    Required<bool> isOnline;
    Required<qint64> licenseId;
    Required<QString> name;
    Required<QString> os;
    Required<QString> type;
    Required<qint64> updatedAt;
    Required<QString> userUuid;
    // Milliseconds since the epoch.
    Required<qint64> loginDate;

    static constexpr auto fields() {
        using R = DeviceListResponseData;
        return std::make_tuple(field("isCurrent", &R::isCurrent), field("code", &R::code),
                               field("deviceID", &R::deviceID), field("isOnline", &R::isOnline),
                               field("licenseId", &R::licenseId), field("name", &R::name),
                               field("os", &R::os), field("type", &R::type),
                               field("updatedAt", &R::updatedAt), field("userUuid", &R::userUuid),
                               field("loginDate", &R::loginDate));
    }
};

struct DeviceListResponseEntity : Record<DeviceListResponseEntity> {
    static constexpr std::string_view typeName = "DeviceListResponseEntity";
    std::optional<QString> code;
    // One bad element costs the whole list: convertListNotNull returns an empty vector when an
    // element is null or not an object, so two good devices and a null give no devices. A JSON
    // null in place of the list gives nullopt instead.
    std::optional<std::vector<DeviceListResponseData>> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = DeviceListResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};

// Signs other devices out with the session token in the body.
struct RemoveDeviceRequestEntity : Record<RemoveDeviceRequestEntity> {
    static constexpr std::string_view typeName = "RemoveDeviceRequestEntity";
    std::optional<QString> flag;
    std::optional<QString> token;
    // Whole numbers, whereas DeviceListResponseData::deviceID is text, so that field cannot be put
    // here unconverted.
    std::optional<std::vector<qint64>> deviceIds;

    static constexpr auto fields() {
        using R = RemoveDeviceRequestEntity;
        return std::make_tuple(field("flag", &R::flag), field("token", &R::token),
                               field("deviceIds", &R::deviceIds));
    }
};

struct LogoutRequestEntity : Record<LogoutRequestEntity> {
    static constexpr std::string_view typeName = "LogoutRequestEntity";
    // Every identifier in this request is optional, so the type does not enforce that one of them
    // is present.
    std::optional<QString> deviceCode;
    std::optional<QString> deviceName;
    std::optional<QString> email;
    std::optional<QString> phoneNum;
    std::optional<QString> userUuid;

    static constexpr auto fields() {
        using R = LogoutRequestEntity;
        return std::make_tuple(field("deviceCode", &R::deviceCode),
                               field("deviceName", &R::deviceName), field("email", &R::email),
                               field("phoneNum", &R::phoneNum), field("userUuid", &R::userUuid));
    }
};
