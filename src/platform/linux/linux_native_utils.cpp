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

// The switch-off of the system proxy after a core ended by itself, while it runs.
QFuture<void>& proxyCancel() {
    static QFuture<void> running;
    return running;
}

// The watch found the core gone while the client still counted as connected. Such a core would
// leave the system proxy pointing at a closed port; a rebuild stops and starts the core, and the
// proxy with it, itself.
void coreGone() {
    if (!GlobalState::instance().isReloadConnect()) {
        loggerManager().writeOperationLog(
            QStringLiteral("the core ended by itself: system proxy off"));
        proxyCancel() = QtConcurrent::run([] { LinuxProxyUtils::cancelProxy(); });
    }
    Utils::callVpnDisconnect();
}

}  // namespace

LinuxNativeUtils::LinuxNativeUtils(QString machineRoot) : machine_(std::move(machineRoot)) {}

QCoro::Task<bool> LinuxNativeUtils::startConnect() {
    // The proxy of a core that ended by itself goes off before a new start may set it again.
    QFuture<void> cancelling = proxyCancel();
    co_await cancelling;
    const CoreStartMessage message = CoreStartMessage::current();
    const bool started = co_await QtConcurrent::run(&CoreStartWorker::run, message);
    if (started) {
        LinuxConnectUtils::monitorDerirezeExe(&coreGone);
        if (message.isUseProxy) {
            Utils::callProxyCoreStarted();
        }
    }
    co_return started;
}

QCoro::Task<bool> LinuxNativeUtils::closeConnect() {
    loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::closeConnect));
    // The watch is for a core that ends by itself, not for one stopped here.
    LinuxConnectUtils::endWatch();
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
