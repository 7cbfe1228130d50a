#pragma once

#include "platform/not_implemented_error.h"

#include <qcoro/qcorotask.h>
#include <QString>

// A native front: what the client asks of the operating system to run a connection and to
// describe this device. One implementation per platform, chosen by PlatformNativeUtils::init and
// called on the UI thread only; blocking work belongs on the front's own workers.
//
// Device texts: a front answers "unknown" for a brand, name or system version the machine does
// not tell, so callers never see an empty text there. The device id may be anything stable for
// this computer; DeviceUtils keeps the first one it gets in the device-id file.
class PlatformNativeFunction {
public:
    virtual ~PlatformNativeFunction() = default;

    // Starts the core with the configuration file already written; true when the core process
    // was created. Default: fails with NotImplementedError, for a front whose connection side is
    // not there (yet).
    virtual QCoro::Task<bool> startConnect() { throw NotImplementedError(); }
    // Stops the core and restores what the start changed; true when it was stopped.
    virtual QCoro::Task<bool> closeConnect() { throw NotImplementedError(); }
    // Rebuilds a running connection in place; false when the platform leaves that to the
    // connect controller (stop, then start).
    virtual QCoro::Task<bool> updateConnect() { throw NotImplementedError(); }

    virtual QCoro::Task<QString> getDeviceID() = 0;
    virtual QCoro::Task<QString> getDeviceName() = 0;
    virtual QCoro::Task<QString> getDeviceBrand() = 0;
    virtual QCoro::Task<QString> getSystemVersion() = 0;
    // The configuration folder when the platform dictates one; empty when the client forms it
    // itself below its installation (PathConstant).
    virtual QCoro::Task<QString> getConfigDirPath() = 0;
};
