#pragma once

#include "model/json_value.h"

// Answers leave the service in the shape of the client's own records (members, names, order and
// types), so that the service and the client cannot drift apart on what an answer holds.
template <typename R>
Json shaped(const Json& json) {
    return R::fromJson(json).toJson();
}

template <typename R>
Json shapedList(const Json& list) {
    Json out = Json::array();
    if (list.is_array()) {
        for (const Json& element : list) {
            out.push_back(shaped<R>(element));
        }
    }
    return out;
}
