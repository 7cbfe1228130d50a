/*
 * Receives calls by method name and passes each to a small handler that checks its argument and
 * acts on the log, the connection callbacks or the shared sign state. Until init sets the
 * installed flag, onMethodCall refuses everything. The handlers' return value tells the sender
 * whether the call was accepted.
 */
#include "platform/channel_utils.h"

#include "base/logger_manager.h"
#include "global/global_state.h"
#include "global/utils.h"

namespace {

bool& installed() {
    static bool flag = false;
    return flag;
}

// Tests the stored type rather than convertibility, because QVariant would also convert the text
// "2" to a number.
bool isInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

bool updateVpnStatus(const QVariant& argument) {
    if (!isInteger(argument)) {
        return false;
    }
    const qlonglong status = argument.toLongLong();
    loggerManager().writeOperationLog(QStringLiteral("收到连接状态更新的信息：") +
                                      QString::number(status));
    // Other values, such as 1, are logged and accepted but trigger neither callback.
    if (status == 2) {
        Utils::callVpnConnected();
    } else if (status == 0) {
        Utils::callVpnDisconnect();
    }
    return true;
}

bool websocketOffline() {
    GlobalState::instance().signState.set(SignState::offLine());
    return true;
}

bool nativeLog(const QVariant& argument) {
    // Only a QVariantMap passes; a QVariantHash is refused.
    if (argument.typeId() != QMetaType::QVariantMap) {
        return false;
    }
    const QVariantMap record = argument.toMap();
    const QVariant line = record.value(QStringLiteral("line"));
    // Missing keys give empty strings, and a line that is absent or not an integer becomes 0, so
    // an incomplete record is still logged.
    loggerManager().writeOperationLogNative(record.value(QStringLiteral("message")).toString(),
                                            record.value(QStringLiteral("file")).toString(),
                                            record.value(QStringLiteral("function")).toString(),
                                            record.value(QStringLiteral("level")).toString(),
                                            isInteger(line) ? line.toInt() : 0);
    return true;
}

}  // namespace

void ChannelUtils::init() {
    installed() = true;
}

bool ChannelUtils::isInstalled() {
    return installed();
}

bool ChannelUtils::onMethodCall(const QString& method, const QVariant& argument) {
    if (!installed()) {
        return false;
    }
    if (method == QLatin1String("updateVPNStatus")) {
        return updateVpnStatus(argument);
    }
    if (method == QLatin1String("websocketOffline")) {
        return websocketOffline();
    }
    if (method == QLatin1String("nativeLog")) {
        return nativeLog(argument);
    }
    return false;
}
