/*
 * Carries the feedback request, structured log records and the client version offers. The first
 * two use optional members, and an unset one is written as null. The version record uses required
 * members and adds isComplete(), because Record's fromJson fills what it can and does not reject a
 * record with gaps. Read the envelope first, then call isComplete() on an element of data before
 * using its values.
 */
#pragma once

#include "model/record.h"

// The feedback form's request; "logTag" names the log archive uploaded with it.
struct FeedbackRequestEntity : Record<FeedbackRequestEntity> {
    static constexpr std::string_view typeName = "FeedbackRequestEntity";
    std::optional<QString> problem;
    std::optional<QString> reportEmail;
    std::optional<QString> logTag;

    static constexpr auto fields() {
        using R = FeedbackRequestEntity;
        return std::make_tuple(field("problem", &R::problem), field("reportEmail", &R::reportEmail),
                               field("logTag", &R::logTag));
    }
};

// One record of the operation log in structured form.
struct LogEntity : Record<LogEntity> {
    static constexpr std::string_view typeName = "LogEntity";
    std::optional<QString> time;
    std::optional<QString> level;
    std::optional<QString> message;

    static constexpr auto fields() {
        using R = LogEntity;
        return std::make_tuple(field("time", &R::time), field("level", &R::level),
                               field("message", &R::message));
    }
};

// One client version offered by the service; a record missing any member is unusable.
struct CheckVersionResponseData : Record<CheckVersionResponseData> {
    static constexpr std::string_view typeName = "CheckVersionResponseData";
    Required<QString> apkMd5;
    Required<qint64> apkSize;
    Required<QString> createdAt;
    Required<QString> downloadURL;
    Required<qint64> id;
    // Text, although versionCode is a number, so comparing the two needs a conversion first.
    Required<QString> minVersionCode;
    Required<QString> modifyContent;
    Required<QString> type;
    Required<qint64> updateStatus;
    Required<QString> updatedAt;
    Required<qint64> versionCode;
    Required<QString> versionName;

    static constexpr auto fields() {
        using R = CheckVersionResponseData;
        return std::make_tuple(
            field("apkMd5", &R::apkMd5), field("apkSize", &R::apkSize),
            field("createdAt", &R::createdAt), field("downloadURL", &R::downloadURL),
            field("id", &R::id), field("minVersionCode", &R::minVersionCode),
            field("modifyContent", &R::modifyContent), field("type", &R::type),
            field("updateStatus", &R::updateStatus), field("updatedAt", &R::updatedAt),
            field("versionCode", &R::versionCode), field("versionName", &R::versionName));
    }
    // Expands fields() into one && chain over isSet(), which stops at the first unset member. With
    // eleven of the twelve members set and apkSize missing, the result is false. Each entry of
    // fields() must be a Required<>, since a std::optional has no isSet() and would not compile
    // here. A member missing from fields() is not checked.
    bool isComplete() const {
        return std::apply(
            [this](const auto&... def) { return ((this->*(def.member)).isSet() && ...); },
            fields());
    }
};

struct CheckVersionResponseEntity : Record<CheckVersionResponseEntity> {
    static constexpr std::string_view typeName = "CheckVersionResponseEntity";
    std::optional<QString> code;
    std::optional<std::vector<CheckVersionResponseData>> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = CheckVersionResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};
