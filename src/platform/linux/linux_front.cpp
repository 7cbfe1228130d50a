/*
 * Supplies the Linux side of the platform front: PlatformFront::create picks LinuxFront, whose
 * factory methods hand the caller sole ownership of a new object, while its other methods forward
 * to static helpers for desktop entries, processes, the proxy and the network. Both methods that
 * write desktop entries first ask whether the package's entry launches this program, and write
 * nothing if so. The front itself holds no state.
 */
#include "platform/linux/linux_front.h"

#include "base/logger_manager.h"
#include "platform/linux/desktop_settings.h"
#include "platform/linux/linux_client.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/linux/linux_desktop_integration.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/linux/linux_network_utils.h"
#include "platform/linux/linux_process_utils.h"
#include "platform/linux/linux_proxy_utils.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

std::unique_ptr<PlatformFront> PlatformFront::create() {
    return std::make_unique<LinuxFront>();
}

LinuxFront::LinuxFront() {
    DesktopSettings::prepare();
}

std::unique_ptr<PlatformNativeFunction> LinuxFront::createNativeFunction() {
    return std::make_unique<LinuxNativeUtils>();
}

std::unique_ptr<NuvroClient> LinuxFront::createClient() {
    return std::make_unique<LinuxClient>();
}

std::unique_ptr<DataProtection> LinuxFront::createDataProtection() {
    return std::make_unique<LinuxDataProtection>(
        std::make_unique<KeychainSecretStore>(QStringLiteral("Nuvro"),
                                              QStringLiteral("user-data-key")),
        LinuxDataProtection::defaultKeyFilePath());
}

void LinuxFront::registerUrlScheme(const QString& scheme, const QString& appName) {
    // The package's entry already handles the scheme for every user.
    if (!LinuxDesktopIntegration::packageEntryLaunchesThis()) {
        LinuxDesktopIntegration::registerUrlScheme(scheme, appName);
    }
}

QCoro::Task<void> LinuxFront::endLeftoverCore() {
    // Both calls block, one on the settings backend and one on a walk through /proc, so they run
    // on a pool thread. The proxy goes first, so that applications are no longer sent to the
    // core's port when the kill closes it.
    co_await QtConcurrent::run([] {
        // A run that ended without disconnecting left its proxy pointing at that core.
        LinuxProxyUtils::cancelProxy();
        LinuxProcessUtils::killProcessByName();
    });
}

void LinuxFront::listenNetwork() {
    LinuxNetworkUtils::listenNetwork();
}

QCoro::Task<void> LinuxFront::createShortcut(QString appName) {
    if (LinuxDesktopIntegration::packageEntryLaunchesThis()) {
        loggerManager().writeOperationLog(
            QStringLiteral("started from the installed package: its desktop entry is the "
                           "launcher and URL handler, none of our own is written"));
    } else {
        LinuxDesktopIntegration::createShortcut(appName);
    }
    // Nothing is awaited above, so this statement is what makes the function a coroutine.
    co_return;
}
