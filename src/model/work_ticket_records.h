/*
 * Models the answers about problem reports: the ticket list, the conversation of one ticket and
 * the unread state. Entries of the two lists use plain members with defaults, so a screen can read
 * them without presence checks, while the envelopes and the unread payload use optionals and must
 * be checked first. Each envelope holds its payload in `data`, and `fields()` ties the JSON keys
 * to the members.
 */
#pragma once

#include "model/record.h"

// A problem report (ticket). Missing members keep the defaults.
struct WorkTicketListResponseData : Record<WorkTicketListResponseData> {
    static constexpr std::string_view typeName = "WorkTicketListResponseData";
    QString feedbackContent = QStringLiteral("");
    std::vector<QString> images;
    // With a plain default, an entry without an "orderId" cannot be told from one that carries 0.
    qint64 orderId = 0;
    QString orderStatus = QStringLiteral("");
    QString userEmail = QStringLiteral("");
    // "0": the service said something the user has not read yet.
    QString userReadStatus = QStringLiteral("");
    qint64 createTimestamp = 0;
    // Not part of the JSON: set only on the client's built-in help topics.
    std::optional<QString> helpTopic;

    // Lists seven of the eight members. `helpTopic` is left out on purpose, which keeps it out of
    // the JSON mapping; adding it here would make it part of the record's JSON.
    static constexpr auto fields() {
        using R = WorkTicketListResponseData;
        return std::make_tuple(
            field("feedbackContent", &R::feedbackContent), field("images", &R::images),
            field("orderId", &R::orderId), field("orderStatus", &R::orderStatus),
            field("userEmail", &R::userEmail), field("userReadStatus", &R::userReadStatus),
            field("createTimestamp", &R::createTimestamp));
    }
};

struct WorkTicketListResponseEntity : Record<WorkTicketListResponseEntity> {
    static constexpr std::string_view typeName = "WorkTicketListResponseEntity";
    std::optional<QString> code;
    // Distinguishes no "data" (unset) from an empty list of tickets (set, with size 0). Check the
    // optional before looping over it.
    std::optional<std::vector<WorkTicketListResponseData>> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = WorkTicketListResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};

// One entry of a ticket's conversation; `type` "0" is the support staff.
struct WorkTicketDetailsResponseData : Record<WorkTicketDetailsResponseData> {
    static constexpr std::string_view typeName = "WorkTicketDetailsResponseData";
    qint64 replyId = 0;
    qint64 orderId = 0;
    QString replyContent = QStringLiteral("");
    std::vector<QString> images;
    qint64 createTimestamp = 0;
    // Kept as text, so compare it with the string "0" and not with a number. An entry without a
    // "type" keeps the empty default and so does not count as support staff.
    QString type = QStringLiteral("");

    static constexpr auto fields() {
        using R = WorkTicketDetailsResponseData;
        return std::make_tuple(field("replyId", &R::replyId), field("orderId", &R::orderId),
                               field("replyContent", &R::replyContent), field("images", &R::images),
                               field("createTimestamp", &R::createTimestamp),
                               field("type", &R::type));
    }
};

struct WorkTicketDetailsResponseEntity : Record<WorkTicketDetailsResponseEntity> {
    static constexpr std::string_view typeName = "WorkTicketDetailsResponseEntity";
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<QString> requestId;
    std::optional<bool> success;
    // The conversation is a list inside an optional, so a missing "data" and a ticket without
    // entries are different results.
    std::optional<std::vector<WorkTicketDetailsResponseData>> data;

    static constexpr auto fields() {
        using R = WorkTicketDetailsResponseEntity;
        return std::make_tuple(field("code", &R::code), field("msg", &R::msg),
                               field("requestId", &R::requestId), field("success", &R::success),
                               field("data", &R::data));
    }
};

// Unlike the list entries, these members have no defaults: an unset `unReadCount` means that the
// answer gave no count, which is not the same as a count of 0.
struct WorkTicketUnreadResponseData : Record<WorkTicketUnreadResponseData> {
    static constexpr std::string_view typeName = "WorkTicketUnreadResponseData";
    std::optional<bool> flag;
    std::optional<qint64> unReadCount;

    static constexpr auto fields() {
        using R = WorkTicketUnreadResponseData;
        return std::make_tuple(field("flag", &R::flag), field("unReadCount", &R::unReadCount));
    }
};

struct WorkTicketUnreadResponseEntity : Record<WorkTicketUnreadResponseEntity> {
    static constexpr std::string_view typeName = "WorkTicketUnreadResponseEntity";
    std::optional<QString> code;
    // Two presence checks lead to the count: the envelope's `data`, then `unReadCount` inside it.
    std::optional<WorkTicketUnreadResponseData> data;
    std::optional<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        using R = WorkTicketUnreadResponseEntity;
        return std::make_tuple(field("code", &R::code), field("data", &R::data),
                               field("msg", &R::msg), field("success", &R::success));
    }
};
