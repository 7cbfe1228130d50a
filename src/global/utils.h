#pragma once

// What the native side reports about the connection, applied to the connection state. UI thread
// only.
class Utils {
public:
    // The connection is up.
    static void callVpnConnected();
    // A start in proxy mode has its core running: the connection is up, unless the attempt that
    // started it was given up meanwhile (a sign-out reset the state).
    static void callProxyCoreStarted();
    // The connection is gone: back to unconnected, unless nothing runs anyway or a rebuild
    // (reloadConnect) is under way, whose own stop must not end it.
    static void callVpnDisconnect();
};
