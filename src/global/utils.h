#pragma once

#include <QString>
#include <optional>

// What the native side reports about the connection, applied to the connection state (UI thread
// only), and the comparison of version names.
namespace Utils {

// The connection is up.
void callVpnConnected();
// A start in proxy mode has its core running: the connection is up, unless the attempt that
// started it was given up meanwhile (a sign-out reset the state).
void callProxyCoreStarted();
// The connection is gone: back to unconnected, unless nothing runs anyway or a rebuild
// (reloadConnect) is under way, whose own stop must not end it.
void callVpnDisconnect();

// Compares two dotted decimal versions part by part as numbers: 1 when `a` is newer, -1 when
// older, 0 when they name the same version (1.2 equals 1.2.0). Empty when a part is not a
// decimal number.
std::optional<int> compareVersion(const QString& a, const QString& b);

}  // namespace Utils
