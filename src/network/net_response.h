#pragma once

#include "model/json_value.h"

#include <QString>
#include <optional>

// The result of every request: success carries the decoded body, an HTTP error answer the
// service's code, message and body, a transport failure only a message ready for a toast.
struct NetResponse {
    std::optional<QString> code;
    std::optional<QString> msg;
    std::optional<Json> data;

    bool isSuccess() const { return code == QLatin1String("success"); }
    Json toJson() const;
    QString toString() const;
};
