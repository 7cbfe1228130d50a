#pragma once

#include "account/websocket_manager.h"
#include "model/user_records.h"

#include <qcoro/qcorotask.h>

// The front of the WebSocket channel: builds its address and headers from the session and reads
// what the service pushes. Its one job is the remote sign-out of this device. UI thread only.
class WebsocketUtils {
public:
    // Opens the channel for the signed-in user; nothing without a session.
    static QCoro::Task<void> connect();
    static void dispose();
    static void sendMessage(const QString& text);

    // The channel's address for `user` on the device `deviceCode`.
    static QString address(const UserInfoResponseData& user, const QString& deviceCode);
    // The opening headers: the session token and the user's uuid.
    static QMap<QString, QString> headers(const UserInfoResponseData& user);
    // One message from the service.
    static void onReceive(const WebsocketMessage& message);
};
