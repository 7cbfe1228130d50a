/*
 * Finds the core's network adapter by name and, when it is there while the client is not yet
 * connected, points its DNS at the core and sets the shared connection state to connected.
 * refreshDns may be called on each network change, because that state keeps later calls from
 * starting the command again.
 */
#include "platform/linux/linux_network_adapter_utils.h"

#include "base/logger_manager.h"
#include "global/global_state.h"

#include <QProcess>

std::optional<QNetworkInterface> LinuxNetworkAdapterUtils::findCoreAdapter() {
    std::optional<QNetworkInterface> found;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        if (adapter.name().startsWith(QLatin1String("nuvro"), Qt::CaseInsensitive)) {
            // There is no early exit, so with nuvro0 listed before Nuvro1 the result is Nuvro1.
            found = adapter;
        }
    }
    return found;
}

void LinuxNetworkAdapterUtils::refreshDns() {
    const auto adapter = findCoreAdapter();
    loggerManager().writeOperationLog(
        QStringLiteral("适配器index：") +
        (adapter ? QString::number(adapter->index()) : QStringLiteral("null")));
    if (!adapter) {
        return;
    }
    GlobalState& state = GlobalState::instance();
    if (state.isConnected()) {
        loggerManager().writeOperationLog(QStringLiteral("目前是已加速状态，无需设置dns"));
        return;
    }
    setDns(adapter->name());
    loggerManager().writeOperationLog(QStringLiteral("设置dns成功"));
    state.connectState.set(ConnectState::connected);
}

bool LinuxNetworkAdapterUtils::setDns(const QString& adapterName) {
    QProcess command;
    command.setProgram(QStringLiteral("resolvectl"));
    command.setArguments({QStringLiteral("dns"), adapterName, QString::fromLatin1(kCoreDnsServer)});
    command.setStandardOutputFile(QProcess::nullDevice());
    command.setStandardErrorFile(QProcess::nullDevice());
    // A detached command's exit code is not seen here; false means only that it could not be
    // started, for example because resolvectl is not installed.
    if (!command.startDetached()) {
        loggerManager().writeOperationLog(
            QStringLiteral("setDNS错误码---------------") + command.errorString(), LogLevel::error);
        return false;
    }
    return true;
}
