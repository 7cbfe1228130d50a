/*
 * Renders a NetResponse as JSON with three fixed keys; absent members become null, and toString
 * dumps that object.
 */
#include "network/net_response.h"

Json NetResponse::toJson() const {
    Json json = Json::object();
    json["code"] = code ? toJsonText(*code) : Json();
    json["msg"] = msg ? toJsonText(*msg) : Json();
    json["data"] = data ? *data : Json();
    return json;
}

QString NetResponse::toString() const {
    return QString::fromStdString(toJson().dump());
}
