#pragma once

#include "global/connect_state.h"
#include "ui/pages/main/home/home_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <chrono>

// The home screen's controller and the one place that drives a connection: the region check, the
// other-VPN warning, the configuration fetch, the core's configuration file and the core's start,
// its stop, and the rebuild after another location was chosen. It also starts the update check
// once a user is signed in. Its effects on the rest of the client go through the connection
// state.
class HomeLogic : public PageLogic {
    Q_OBJECT
public:
    // How long a stop waits after the core was told to end before the state is reset.
    static constexpr std::chrono::milliseconds kStopSettle{500};

    HomeState state;

    // Follows the sign state: a sign-in runs the signed-in start.
    void onInit() override;
    void onReady() override;
    void onClose() override;

    // The connect button: signed out, the web sign-in; signed in, a connect.
    QCoro::Task<void> clickConnect();
    // The stop button.
    QCoro::Task<void> clickStop();
    // A connect from the region check to the started core. A call while another attempt is
    // still checking does nothing.
    QCoro::Task<void> readyConnect();
    // Fetches the configuration and the rules for this machine's country into the cache.
    QCoro::Task<bool> getConfigAndRules();
    // The failed fetch ends the attempt.
    void connectFail();
    // Stops the core behind the loading indicator; a rebuild's state stays as it is.
    QCoro::Task<void> stopConnect();
    // Rebuilds a running connection with the current choice, passing through reloadConnect so
    // that the old core's end does not count as the connection's end.
    QCoro::Task<void> updateConnect();
    // The user applied a location: connects when disconnected, rebuilds when connected.
    void switchConnectType();
    // The newest version of the client, handed to the update check.
    QCoro::Task<void> getVersionInfo();

private:
    // Writes the core's configuration and starts the core for `attempt`, which left the state at
    // `expected` (connecting, or reloadConnect for a rebuild).
    QCoro::Task<void> _startConnected(int attempt, ConnectState expected);
    // Whether `attempt` is still the newest one and the state still the one it set: a sign-out
    // (which resets the state and stops the core itself) or the core's end take it over.
    bool owns(int attempt, const ConnectState& expected) const;

    int signStateListener_ = 0;
    // Counts connect attempts and sign-outs, so that an attempt notices it was overtaken.
    int attempt_ = 0;
};
