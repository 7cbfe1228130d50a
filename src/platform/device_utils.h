#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

// The texts that describe this device to the service. The device id lives in the device-id file
// of the configuration folder; brand, name, OS text and client version are computed once per
// process from the native front (an empty cached text counts as not computed). UI thread only.
class DeviceUtils {
public:
    // The id in the device-id file; when the file is absent or holds only blanks, the front's id,
    // which is written to the file. Before the paths are fixed the front's id is given as it is.
    static QCoro::Task<QString> getDeviceId();
    static QCoro::Task<QString> getDeviceBrand();
    static QCoro::Task<QString> getDeviceName();
    // "<platform>_<platform version>", e.g. "linux_12".
    static QCoro::Task<QString> getDeviceOs();
    // "<brand>_<platform>_<platform version>/<app name>_<version name>".
    static QCoro::Task<QString> getClientVersion();
    // The system version the front reports on the desktop platforms; empty elsewhere.
    static QCoro::Task<QString> getDevicePlatformVersion();
    static QString getDeviceType();
    static QString getDevicePlatform();

    // Forgets the computed texts (tests change the machine between cases).
    static void clearCache();
};
