#pragma once

#include <QString>
#include <QVariant>

// The incoming side of the native method channel "brimsel": calls that native code makes into
// the client. The desktop platforms have no native code that sends them, but the handler is
// installed all the same and reached through onMethodCall. UI thread only.
class ChannelUtils {
public:
    // Installs the handler; calls that arrive earlier are refused.
    static void init();
    static bool isInstalled();

    // Delivers one call as native code would. Returns false when the call is refused: no
    // handler yet, an unknown method, or an argument of the wrong shape.
    //   "updateVPNStatus"  integer: the connection status (2 connected, 0 disconnected)
    //   "websocketOffline" none:    the service dropped this device
    //   "nativeLog"        map:     "level", "file", "function", "line" (integer), "message"
    static bool onMethodCall(const QString& method, const QVariant& argument = QVariant());
};
