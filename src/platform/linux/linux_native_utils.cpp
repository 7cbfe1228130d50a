#include "platform/linux/linux_native_utils.h"

#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "global/global_state.h"
#include "global/utils.h"
#include "platform/linux/core_start_worker.h"
#include "platform/linux/linux_connect_utils.h"
#include "platform/linux/linux_proxy_utils.h"

#include <qcoro/qcorofuture.h>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString orUnknown(const QString& text) {
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

}  // namespace

LinuxNativeUtils::LinuxNativeUtils(QString machineRoot) : machine_(std::move(machineRoot)) {}

QCoro::Task<bool> LinuxNativeUtils::startConnect() {
    const CoreStartMessage message = CoreStartMessage::current();
    const bool started = co_await QtConcurrent::run(&CoreStartWorker::run, message);
    if (started) {
        LinuxConnectUtils::monitorDerirezeExe(&Utils::callVpnDisconnect);
        if (message.isUseProxy) {
            GlobalState::instance().connectState.set(ConnectState::connected);
        }
    }
    co_return started;
}

QCoro::Task<bool> LinuxNativeUtils::closeConnect() {
    loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::closeConnect));
    // The proxy goes off whether or not a core was found and stopped.
    co_await QtConcurrent::run([] {
        LinuxConnectUtils::stopCore();
        LinuxProxyUtils::cancelProxy();
    });
    co_return true;
}

QCoro::Task<bool> LinuxNativeUtils::updateConnect() {
    co_return false;
}

QCoro::Task<QString> LinuxNativeUtils::getDeviceID() {
    const QString id = machine_.getSystemId();
    co_return id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : id;
}

QCoro::Task<QString> LinuxNativeUtils::getDeviceName() {
    co_return orUnknown(machine_.getBrand());
}

QCoro::Task<QString> LinuxNativeUtils::getDeviceBrand() {
    co_return orUnknown(machine_.getBrand());
}

QCoro::Task<QString> LinuxNativeUtils::getSystemVersion() {
    co_return orUnknown(machine_.getSystemVersion());
}

QCoro::Task<QString> LinuxNativeUtils::getConfigDirPath() {
    co_return QString();
}
