// A text message of the service's WebSocket channel.
#include "fuzz_target.h"

#include "account/websocket_utils.h"
#include "global/global_state.h"
#include "global/sign_state.h"

NUVRO_FUZZ_TARGET(websocket_text) {
    WebsocketMessage message;
    message.text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    WebsocketUtils::onReceive(message);
    GlobalState::instance().signState.set(SignState::signIn());
}
