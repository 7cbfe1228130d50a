#pragma once

#include "global/view_hooks.h"
#include "i18n/messages.h"
#include "network/net_response.h"

// The "data" of a successful answer read as `Envelope`; its "success" and "code" are not looked
// at. A failed request toasts its message, an answer without "data" `networkDataIsNull`; both
// give nothing.
template <typename Envelope>
auto payloadOrToast(const NetResponse& response) -> decltype(Envelope().data) {
    if (!response.isSuccess()) {
        ViewHooks::instance().toast(response.msg.value_or(QString()));
        return std::nullopt;
    }
    auto data = Envelope::fromJson(response.data.value_or(Json())).data;
    if (!data) {
        ViewHooks::instance().toast(translate(QStringLiteral("networkDataIsNull")));
    }
    return data;
}
