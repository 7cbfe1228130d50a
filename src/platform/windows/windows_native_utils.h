#pragma once

#include "platform/platform_native_function.h"
#include "platform/windows/windows_core_watch.h"

#include <memory>

// The native front on Windows: the Win32 layer behind the seam's interface. Blocking Win32 work
// (WMI queries) runs on pool threads so that the UI thread never waits for it. Creating the
// front also points the Win32 layer's diagnostics at the operation log.
class WindowsNativeUtils : public PlatformNativeFunction {
public:
    WindowsNativeUtils();
    ~WindowsNativeUtils() override;

    // Starts the core on a worker (pointing the system proxy at its mixed port first in proxy
    // mode). Once it runs the core is watched, and in proxy mode the connection counts as up;
    // in TUN mode that happens when the core's adapter appears. True when it was created.
    QCoro::Task<bool> startConnect() override;
    // Ctrl+C to the core, 2 seconds' grace, then the forced end and the system proxy switched
    // off. Always true.
    QCoro::Task<bool> closeConnect() override;
    // False: on Windows the connect controller rebuilds the connection itself.
    QCoro::Task<bool> updateConnect() override;

    // The computer product's UUID; a fresh random one when WMI has none or fails (logged). The
    // caller keeps the first answer in the device-id file.
    QCoro::Task<QString> getDeviceID() override;
    // The same as the brand.
    QCoro::Task<QString> getDeviceName() override;
    // The main board's manufacturer; "unknown" when WMI has none or fails.
    QCoro::Task<QString> getDeviceBrand() override;
    // The operating system's version; "unknown" when WMI has none or fails.
    QCoro::Task<QString> getSystemVersion() override;
    // Empty: Windows forms the configuration folder below the installation.
    QCoro::Task<QString> getConfigDirPath() override;

    // Replaces the desktop shortcut "Nuvro.lnk" with one to the running client. Failures are
    // not reported; start-up goes on.
    static QCoro::Task<void> createShortcut();
    // Registers `scheme` for the current user with the running executable.
    static void registerUrlScheme(const QString& scheme);

private:
    // The watch of the core started last; a new start replaces it.
    void monitorDerirezeExe();

    std::unique_ptr<WindowsCoreWatch> watch_;
};
