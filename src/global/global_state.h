#pragma once

#include "base/observable.h"
#include "global/connect_state.h"
#include "global/sign_state.h"
#include "model/location_records.h"

#include <functional>

// The steps of a clean sign-out that belong to the layers above this one; each is installed by
// the service that owns it and skipped while it is not installed.
struct SignOutSteps {
    std::function<void()> showOfflineDialog;
    std::function<QString()> currentRoute;
    std::function<void()> popUntilMain;
    std::function<void()> closeConnect;
    std::function<void()> disposeWebSocket;
    std::function<void()> clearUserCache;
};

// The in-memory, observable application state. UI thread only.
class GlobalState {
public:
    static GlobalState& instance();
    // The client uses instance(); tests build their own.
    GlobalState() = default;

    Observable<bool> signInWaiting{false};
    Observable<bool> hasUnreadTicket{false};
    Observable<SignState> signState;
    Observable<ConnectState> connectState{ConnectState::unConnected};
    // The location to connect to; empty means smart (the service chooses).
    Observable<std::optional<DropOffPointsResponseArray>> selectedLocation;

    // Sets the sign state from the saved sign-in and registers the two listeners; runs once.
    void init(bool hasSavedSignIn);
    SignOutSteps& signOutSteps() { return signOutSteps_; }

    bool isSignIn() const { return signState() == SignState::signIn(); }
    bool isSignOut() const {
        return signState() == SignState::signOut() || signState() == SignState::offLine();
    }
    bool isOffline() const { return signState() == SignState::offLine(); }
    bool isUnConnected() const { return connectState() == ConnectState::unConnected; }
    bool isConnecting() const { return connectState() == ConnectState::connecting; }
    bool isConnected() const { return connectState() == ConnectState::connected; }
    bool isReloadConnect() const { return connectState() == ConnectState::reloadConnect; }

private:
    void signStateChanged(const SignState& state);
    void connectStateChanged(const ConnectState& state);
    void signOut();

    bool initialised_ = false;
    SignOutSteps signOutSteps_;
};
