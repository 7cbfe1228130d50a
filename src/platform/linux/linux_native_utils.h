#pragma once

#include "platform/linux/linux_device_utils.h"
#include "platform/platform_native_function.h"

// The native front on Linux: the core started, watched and stopped as a process of this user,
// the system proxy through GSettings, and device texts from the machine facts below
// `machineRoot`.
class LinuxNativeUtils : public PlatformNativeFunction {
public:
    explicit LinuxNativeUtils(QString machineRoot = QStringLiteral("/"));

    // Starts the core on a worker (setting the system proxy first in proxy mode); once it runs,
    // watches it and, in proxy mode, counts the connection as up. In TUN mode the connection is
    // up when the core's adapter appears (LinuxNetworkUtils).
    QCoro::Task<bool> startConnect() override;
    // Stops the core on a worker and switches the system proxy off; always true.
    QCoro::Task<bool> closeConnect() override;
    // False: the connect controller rebuilds the connection itself.
    QCoro::Task<bool> updateConnect() override;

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
