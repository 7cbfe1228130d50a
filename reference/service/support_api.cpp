/*
 * Answers the HTTP calls for problem reports, feedback and diagnostic logs, working directly on
 * the JSON document of the shared store. Every route handler authorizes the request first and then
 * checks its input. The handlers for a single existing ticket go through ownTicket, which hands
 * out a pointer into that document, so what they write through it is the stored state. A ticket
 * starts with orderStatus "1", moves to "3" when staff first answer and to "2" when its owner
 * closes it. A staff reply sets userReadStatus to "0", and opening the details sets it back to
 * "1".
 */
#include "support_api.h"

#include "request_fields.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace {

const QString base = QStringLiteral("/brimsel/api");

// Judges by the leading signature bytes alone; the part's file name and declared content type play
// no role.
bool isPicture(const QByteArray& bytes) {
    return bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xff\xd8\xff");
}

// Builds the public view of a stored ticket: the owner's uuid, the replies and the log archive
// entry are left out. The store keys tickets by text, so the number is parsed back here. Every
// field has a default, which list relies on when it sorts.
Json ticketRecord(const QString& orderId, const Json& ticket) {
    return {
        {"feedbackContent", ticket.value("feedbackContent", "")},
        {"images", ticket.value("images", Json::array())},
        {"orderId", orderId.toLongLong()},
        {"orderStatus", ticket.value("orderStatus", "1")},
        {"userEmail", ticket.value("userEmail", "")},
        {"userReadStatus", ticket.value("userReadStatus", "1")},
        {"createTimestamp", ticket.value("createTimestamp", qint64(0))},
    };
}

// Gives the parsed parts, or a 400 answer when the content type and body do not parse as a
// multipart form.
std::variant<QList<FormPart>, HttpReply> formParts(const HttpRequestData& request) {
    auto parts = parseMultipart(request.header("content-type"), request.body);
    if (!parts) {
        return Envelope::badRequest(QStringLiteral("The request body must be multipart/form-data"));
    }
    return std::move(*parts);
}

}  // namespace

// The handlers capture this object by pointer, so it must outlive the router's use of them.
void SupportApi::addRoutes(Router& router) {
    router.add("GET", base + "/workTicket/unread/query",
               [this](const HttpRequestData& r) { return unread(r); });
    router.add("GET", base + "/workTicket/list/query",
               [this](const HttpRequestData& r) { return list(r); });
    router.add("GET", base + "/workTicket/desc/query",
               [this](const HttpRequestData& r) { return details(r); });
    router.add("POST", base + "/workTicket/create",
               [this](const HttpRequestData& r) { return create(r); });
    router.add("POST", base + "/workTicket/reply",
               [this](const HttpRequestData& r) { return reply(r); });
    router.add("POST", base + "/workTicket/close",
               [this](const HttpRequestData& r) { return close(r); });
    router.add("POST", base + "/report/problem/add",
               [this](const HttpRequestData& r) { return feedback(r); });
    router.add("POST", base + "/report/diagLog/upload",
               [this](const HttpRequestData& r) { return uploadLog(r); });
}

HttpReply SupportApi::unread(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    int count = 0;
    for (const auto& [id, ticket] : store_.doc()["tickets"].items()) {
        // A ticket without a userReadStatus counts as read here, in line with the default "1" in
        // ticketRecord.
        if (textMember(ticket, "ownerUuid") == session.uuid &&
            ticket.value("userReadStatus", "") == "0") {
            ++count;
        }
    }
    return Envelope::ok(Json{{"flag", count > 0}, {"unReadCount", count}});
}

HttpReply SupportApi::list(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    std::vector<Json> mine;
    for (const auto& [id, ticket] : store_.doc()["tickets"].items()) {
        if (textMember(ticket, "ownerUuid") == session.uuid) {
            mine.push_back(ticketRecord(QString::fromStdString(id), ticket));
        }
    }
    // Newest first; tickets with the same timestamp keep the order they have in the store. Reading
    // the member without a default works only because ticketRecord always fills it in.
    std::stable_sort(mine.begin(), mine.end(), [](const Json& a, const Json& b) {
        return a["createTimestamp"].get<qint64>() > b["createTimestamp"].get<qint64>();
    });
    return Envelope::ok(Json(mine));
}

// Finds the ticket under the trimmed number and checks that the session's account owns it. The
// pointer refers to the entry inside the store's document, so it may be used only while that entry
// exists.
std::variant<Json*, HttpReply> SupportApi::ownTicket(const SessionRef& session,
                                                     const QString& orderId) {
    Json& tickets = store_.doc()["tickets"];
    const auto it = tickets.find(orderId.trimmed().toStdString());
    // A ticket of another account gets the same 404 as a number that does not exist, so the answer
    // does not reveal which numbers are taken.
    if (orderId.trimmed().isEmpty() || it == tickets.end() ||
        textMember(*it, "ownerUuid") != session.uuid) {
        return Envelope::error(
            404, "ERR_WORK_TICKET_NOT_EXIST",
            QStringLiteral("There is no report with the number \"%1\"").arg(orderId));
    }
    return &*it;
}

HttpReply SupportApi::details(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(ticket, ownTicket(session, request.queryValue(QStringLiteral("orderId"))));
    (*ticket)["userReadStatus"] = "1";  // the user has now seen every reply
    // Trimmed like in ownTicket, so that a number with blanks around it, which was accepted there,
    // also converts here.
    const qint64 orderId = request.queryValue(QStringLiteral("orderId")).trimmed().toLongLong();
    Json replies = Json::array();
    // A reply without a type is shown as "1", the value that reply writes for the user's own
    // messages; staffReply writes "0".
    for (const Json& r : ticket->value("replies", Json::array())) {
        replies.push_back({{"replyId", r.value("replyId", qint64(0))},
                           {"orderId", orderId},
                           {"replyContent", r.value("replyContent", "")},
                           {"images", r.value("images", Json::array())},
                           {"createTimestamp", r.value("createTimestamp", qint64(0))},
                           {"type", r.value("type", "1")}});
    }
    return Envelope::ok(replies, true);
}

// Walks the parts in form order and collects the addresses that the download host returns. Parts
// with other names are skipped and do not count towards the limit; a form without pictures gives
// an empty array, not an error.
std::variant<Json, HttpReply> SupportApi::storePictures(const QList<FormPart>& parts,
                                                        const QString& folder) {
    Json urls = Json::array();
    const qint64 limit = store_.setting("maxTicketImages", 4);
    for (const FormPart& part : parts) {
        if (part.name != QLatin1String("zeltoImage")) {
            continue;
        }
        if (!isPicture(part.data)) {
            return Envelope::error(400, "ERR_FILE_TYPE",
                                   QStringLiteral("%1 is not a PNG or JPEG picture")
                                       .arg(part.fileName.value_or(QStringLiteral("A part"))));
        }
        // Tested before storing, so with the default limit of 4 the fifth picture finds four
        // addresses and is refused. The type test comes first, so a fifth part that is not a
        // picture is reported as a wrong file type instead.
        if (static_cast<qint64>(urls.size()) >= limit) {
            return Envelope::error(
                400, "ERR_TOO_MANY_IMAGES",
                QStringLiteral("At most %1 pictures can be attached").arg(limit));
        }
        urls.push_back(toStd(downloads_.storeUpload(folder, part.fileName.value_or(QString()),
                                                    part.contentType, part.data)));
    }
    return urls;
}

// The text and e-mail address come from the query string, while the log archive and pictures come
// from the multipart body. The archive is required, the pictures are optional.
HttpReply SupportApi::create(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const QString content = request.queryValue(QStringLiteral("content")).trimmed();
    if (content.isEmpty()) {
        return Envelope::badRequest(QStringLiteral("\"content\" is missing or empty"));
    }
    TAKE_OR_ANSWER(parts, formParts(request));
    const auto archive = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) {
        return part.name == QLatin1String("zeltoZip");
    });
    // Zip archives begin with the letters "PK"; only these two bytes are looked at, the archive is
    // not opened.
    if (archive == parts.end() || !archive->data.startsWith("PK")) {
        return Envelope::badRequest(
            QStringLiteral("\"zeltoZip\" must be the zip archive of the logs"));
    }
    // The number is drawn before the pictures are stored because it names their folder. A form
    // refused for its archive uses up no number, but one refused for its pictures does, so ticket
    // numbers can have gaps.
    const qint64 orderId = store_.nextNumber("orderId", 5101);
    TAKE_OR_ANSWER(images, storePictures(parts, QString::number(orderId)));
    const QString email = request.queryValue(QStringLiteral("email")).trimmed();
    // The ticket starts as read, since there is no staff reply to see yet. Of the log archive only
    // the name, size and MD5 go into the ticket, not its bytes. Without an "email" in the query
    // the session's address is used.
    store_.doc()["tickets"][std::to_string(orderId)] = {
        {"ownerUuid", toStd(session.uuid)},
        {"feedbackContent", toStd(content)},
        {"images", images},
        {"orderStatus", "1"},
        {"userEmail", toStd(email.isEmpty() ? session.email : email)},
        {"userReadStatus", "1"},
        {"createTimestamp", QDateTime::currentMSecsSinceEpoch()},
        {"logArchive",
         {{"fileName", toStd(archive->fileName.value_or(QString()))},
          {"size", archive->data.size()},
          {"md5", QCryptographicHash::hash(archive->data, QCryptographicHash::Md5)
                      .toHex()
                      .toStdString()}}},
        {"replies", Json::array()},
    };
    return Envelope::ok(Json{{"orderId", orderId}});
}

HttpReply SupportApi::reply(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(ticket, ownTicket(session, request.queryValue(QStringLiteral("orderId"))));
    // Checked before the form is parsed, so a closed ticket takes no further pictures or text from
    // its user.
    if (ticket->value("orderStatus", "") == "2") {
        return Envelope::error(400, "ERR_WORK_TICKET_CLOSED",
                               QStringLiteral("This report is closed"));
    }
    TAKE_OR_ANSWER(parts, formParts(request));
    TAKE_OR_ANSWER(images,
                   storePictures(parts, request.queryValue(QStringLiteral("orderId")).trimmed()));
    const QString content = request.queryValue(QStringLiteral("content")).trimmed();
    // Can be decided only after storePictures has run, because a picture without text is a valid
    // reply and so is text without a picture.
    if (content.isEmpty() && images.empty()) {
        return Envelope::badRequest(QStringLiteral("A reply needs a text or a picture"));
    }
    (*ticket)["replies"].push_back({{"replyId", store_.nextNumber("replyId", 9101)},
                                    {"replyContent", toStd(content)},
                                    {"images", images},
                                    {"createTimestamp", QDateTime::currentMSecsSinceEpoch()},
                                    {"type", "1"}});
    return Envelope::ok();
}

// Takes the number from a JSON body, unlike the other ticket calls, which read the query. The
// current status is not checked, so closing a closed ticket succeeds again.
HttpReply SupportApi::close(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    const auto orderId = body.find("orderId");
    // The number must be a JSON integer: 5101 is accepted, the string "5101" is not. It is turned
    // into text below because that is how ownTicket looks tickets up.
    if (orderId == body.end() || !orderId->is_number_integer()) {
        return Envelope::badRequest(QStringLiteral("\"orderId\" must be the report's number"));
    }
    TAKE_OR_ANSWER(ticket, ownTicket(session, QString::number(orderId->get<qint64>())));
    (*ticket)["orderStatus"] = "2";
    return Envelope::ok();
}

// Works without a session and therefore without an owner check. Anything but an array in `images`
// is stored as an empty array. The ticket becomes unread, which raises the count given by unread
// until the user opens the details.
bool SupportApi::staffReply(qint64 orderId, const QString& content, const Json& images) {
    Json& tickets = store_.doc()["tickets"];
    const auto it = tickets.find(std::to_string(orderId));
    if (it == tickets.end()) {
        return false;
    }
    (*it)["replies"].push_back({{"replyId", store_.nextNumber("replyId", 9101)},
                                {"replyContent", toStd(content)},
                                {"images", images.is_array() ? images : Json::array()},
                                {"createTimestamp", QDateTime::currentMSecsSinceEpoch()},
                                {"type", "0"}});
    (*it)["userReadStatus"] = "0";
    // Only a fresh ticket changes status: "1" becomes "3", while a closed one keeps "2" although
    // the reply is added.
    if (it->value("orderStatus", "") == "1") {
        (*it)["orderStatus"] = "3";
    }
    return true;
}

// Both "problem" and "reportEmail" are needed; "logTag" is optional, is kept in whatever JSON form
// it arrives and is stored as null when absent.
HttpReply SupportApi::feedback(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    TAKE_OR_ANSWER(body, RequestFields::object(request));
    TAKE_OR_ANSWER(problem, RequestFields::text(body, "problem"));
    TAKE_OR_ANSWER(email, RequestFields::text(body, "reportEmail"));
    if (!Validation::isEmail(email)) {
        return Envelope::badRequest(QStringLiteral("\"%1\" is not an e-mail address").arg(email));
    }
    store_.doc()["feedback"].push_back({{"userUuid", toStd(session.uuid)},
                                        {"problem", toStd(problem)},
                                        {"reportEmail", toStd(email)},
                                        {"logTag", body.value("logTag", Json())},
                                        {"time", QDateTime::currentMSecsSinceEpoch()}});
    return Envelope::ok();
}

HttpReply SupportApi::uploadLog(const HttpRequestData& request) {
    TAKE_OR_ANSWER(session, accounts_.authorize(request));
    const QByteArray name = request.header("brimsel-log-name");
    const QByteArray deviceCode = request.header("brimsel-devicecode");
    // Lower case because toHex below produces lower-case digits; a checksum sent in capitals would
    // otherwise never match.
    const QByteArray md5 = request.header("brimsel-log-md5").toLower();
    if (name.isEmpty() || deviceCode.isEmpty() || md5.isEmpty()) {
        return Envelope::badRequest(QStringLiteral(
            "The headers brimsel-log-name, brimsel-devicecode and brimsel-log-md5 are required"));
    }
    TAKE_OR_ANSWER(parts, formParts(request));
    const auto file = std::find_if(parts.begin(), parts.end(), [](const FormPart& part) {
        return part.name == QLatin1String("file");
    });
    if (file == parts.end()) {
        return Envelope::badRequest(QStringLiteral("The form has no part \"file\""));
    }
    // The checksum covers the bytes of the "file" part alone, not the whole multipart body.
    const QByteArray actual = QCryptographicHash::hash(file->data, QCryptographicHash::Md5).toHex();
    if (actual != md5) {
        return Envelope::error(
            400, "ERR_LOG_MD5_MISMATCH",
            QStringLiteral("The log archive arrived damaged (MD5 %1, expected %2)")
                .arg(QString::fromLatin1(actual), QString::fromLatin1(md5)));
    }
    // Records a description of the upload, not its bytes. "name" comes from the request header and
    // "fileName" from the form part, so the two can differ.
    store_.doc()["diagLogs"].push_back({{"userUuid", toStd(session.uuid)},
                                        {"name", name.toStdString()},
                                        {"fileName", toStd(file->fileName.value_or(QString()))},
                                        {"deviceCode", deviceCode.toStdString()},
                                        {"size", file->data.size()},
                                        {"md5", actual.toStdString()},
                                        {"time", QDateTime::currentMSecsSinceEpoch()}});
    return Envelope::ok();
}
