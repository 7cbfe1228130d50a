/*
 * Builds success and failure answers in one shape. Successes pass through body() and failures
 * through error(), where the shorthand failures end up too, so the members of each kind are set in
 * one place.
 */
#include "envelope.h"

#include <QUuid>

namespace Envelope {

Json body(const std::optional<Json>& data, bool withRequestId) {
    Json json = {{"code", successCode}, {"msg", "success"}};
    if (withRequestId) {
        json["requestId"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    }
    json["success"] = true;
    // A JSON null still counts as data; only an absent optional leaves the member out.
    if (data) {
        json["data"] = *data;
    }
    return json;
}

HttpReply ok(const std::optional<Json>& data, bool withRequestId) {
    return HttpReply::json(200, body(data, withRequestId));
}

HttpReply error(int status, const char* code, const QString& msg) {
    return HttpReply::json(status, {{"code", code}, {"msg", toStd(msg)}, {"success", false}});
}

HttpReply badRequest(const QString& msg) {
    return error(400, "ERR_PARAM", msg);
}

HttpReply notJson() {
    return badRequest(QStringLiteral("The request body must be a JSON object"));
}

}  // namespace Envelope
