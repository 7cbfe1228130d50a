#include "global/utils.h"

#include "global/global_state.h"

void Utils::callVpnConnected() {
    GlobalState::instance().connectState.set(ConnectState::connected);
}

void Utils::callProxyCoreStarted() {
    GlobalState& state = GlobalState::instance();
    if (state.isConnecting() || state.isReloadConnect()) {
        state.connectState.set(ConnectState::connected);
    }
}

void Utils::callVpnDisconnect() {
    GlobalState& state = GlobalState::instance();
    if (state.isUnConnected() || state.isReloadConnect()) {
        return;
    }
    state.connectState.set(ConnectState::unConnected);
}
