#include "platform/linux/linux_native_utils.h"

#include <QUuid>

namespace {

QString orUnknown(const QString& text) {
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

}  // namespace

LinuxNativeUtils::LinuxNativeUtils(QString machineRoot) : machine_(std::move(machineRoot)) {}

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
