#pragma once

#include "platform/linux/linux_device_utils.h"
#include "platform/platform_native_function.h"

// The native front on Linux: device texts from the machine facts below `machineRoot`.
class LinuxNativeUtils : public PlatformNativeFunction {
  public:
    explicit LinuxNativeUtils(QString machineRoot = QStringLiteral("/"));

    // The machine's application-specific id; a fresh random one when the machine has no machine
    // id (the caller keeps the first answer in the device-id file).
    QCoro::Task<QString> getDeviceID() override;
    // The brand, as on the other desktop platform.
    QCoro::Task<QString> getDeviceName() override;
    QCoro::Task<QString> getDeviceBrand() override;
    QCoro::Task<QString> getSystemVersion() override;
    // Empty: the configuration folder lies below the installation (PathConstant).
    QCoro::Task<QString> getConfigDirPath() override;

  private:
    LinuxDeviceUtils machine_;
};
