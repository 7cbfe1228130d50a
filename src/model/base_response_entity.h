#pragma once

#include "model/record.h"

// The service's envelope without its payload, as the request pipeline reads it from an error
// answer. An answer without "code" or "msg" leaves them unset.
struct BaseResponseEntity : Record<BaseResponseEntity> {
    static constexpr std::string_view typeName = "BaseResponseEntity";
    Required<QString> code;
    Required<QString> msg;
    std::optional<bool> success;

    static constexpr auto fields() {
        return std::make_tuple(field("code", &BaseResponseEntity::code),
                               field("msg", &BaseResponseEntity::msg),
                               field("success", &BaseResponseEntity::success));
    }
};
