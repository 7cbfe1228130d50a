/*
 * Turns the signed-in session into a channel and a pushed code into a local sign-out. connect()
 * reads the device code, builds address and headers from the user record and hands them to
 * WebsocketManager with onReceive() as the receiver. A text that holds one of the two configured
 * offline codes sets the global sign state to offline; one of them is acknowledged first, through
 * the same manager.
 */
#include "account/websocket_utils.h"

#include "account/user_utils.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "global/global_state.h"
#include "network/net_url.h"
#include "platform/device_utils.h"

// Absent ids become -1 and an absent email an empty part: email E, no company, group 7 and device
// D1 give the base address followed by ?userIds=E_-1_7_D1.
QString WebsocketUtils::address(const UserInfoResponseData& user, const QString& deviceCode) {
    return NetUrl::baseWsUrl() + QStringLiteral("?userIds=") + user.email.value_or(QString()) +
           QLatin1Char('_') + QString::number(user.companyID.value_or(-1)) + QLatin1Char('_') +
           QString::number(user.groupID.value_or(-1)) + QLatin1Char('_') + deviceCode;
}

QMap<QString, QString> WebsocketUtils::headers(const UserInfoResponseData& user) {
    return {{QStringLiteral("x-token"), user.token.value_or(QString())},
            {QStringLiteral("x-user-id"), user.uuid.value_or(QString())}};
}

QCoro::Task<void> WebsocketUtils::connect() {
    // Checked before the first suspension, so without a user the device code is not read.
    if (!UserUtils::userModule().value()) {
        co_return;
    }
    const QString deviceCode = co_await DeviceUtils::getDeviceId();
    // The session may have ended while the device code was read.
    const auto& user = UserUtils::userModule().value();
    if (!user || UserUtils::getToken().isEmpty() || !GlobalState::instance().isSignIn()) {
        co_return;
    }
    WebsocketManager::instance().connect(address(*user, deviceCode), headers(*user),
                                         &WebsocketUtils::onReceive);
}

void WebsocketUtils::dispose() {
    WebsocketManager::instance().dispose();
}

void WebsocketUtils::sendMessage(const QString& text) {
    WebsocketManager::instance().sendMessage(text);
}

void WebsocketUtils::onReceive(const WebsocketMessage& message) {
    loggerManager().writeOperationLog(QStringLiteral("接收到消息----") + message.toString());
    // Binary data is logged above but carries no code to look for.
    if (!message.isText) {
        return;
    }
    const Environment& environment = AppConfig::instance().environment;
    const QString ackOffline = QString::number(environment.wsAckOfflineCode);
    const QString offline = QString::number(environment.wsOfflineCode);
    if (message.text.contains(ackOffline)) {
        loggerManager().writeOperationLog(QStringLiteral("接收到离线") + ackOffline);
        loggerManager().writeOperationLog(QStringLiteral("websocket_发送离线确认code"));
        // Sent before the sign state changes: the sign-out closes this channel at once.
        sendMessage(QStringLiteral("{\"code\":") + QString::number(environment.wsAckCode) +
                    QLatin1Char('}'));
        GlobalState::instance().signState.set(SignState::offLine());
    }
    // This code gets no acknowledgement; only the sign state changes.
    if (message.text.contains(offline)) {
        loggerManager().writeOperationLog(QStringLiteral("接收到离线") + offline);
        GlobalState::instance().signState.set(SignState::offLine());
    }
}
