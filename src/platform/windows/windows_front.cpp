/*
 * Builds the Windows implementations behind the platform seam and forwards the start-up jobs to
 * the Win32 helpers. The create functions hand a new object to the caller, who owns it; the front
 * itself keeps no state. Ending a leftover core and creating the shortcut are awaited, while URL
 * scheme registration and network listening run directly on the calling thread.
 */
#include "platform/windows/windows_front.h"

#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "platform/windows/win32/windows_process_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"
#include "platform/windows/windows_client.h"
#include "platform/windows/windows_native_utils.h"
#include "platform/windows/windows_network_utils.h"
#include "platform/windows/windows_user_data_protection.h"

#include <qcoro/qcorofuture.h>
#include <QtConcurrent/QtConcurrentRun>

namespace {

class WindowsDataProtection : public DataProtection {
public:
    QCoro::Task<bool> prepare() override { co_return true; }
    std::optional<QByteArray> protect(const QByteArray& plain) override {
        return WindowsUserDataProtection::protect(plain);
    }
    std::optional<QByteArray> unprotect(const QByteArray& sealed) override {
        return WindowsUserDataProtection::unprotect(sealed);
    }
};

}  // namespace

std::unique_ptr<PlatformFront> PlatformFront::create() {
    return std::make_unique<WindowsFront>();
}

std::unique_ptr<PlatformNativeFunction> WindowsFront::createNativeFunction() {
    return std::make_unique<WindowsNativeUtils>();
}

std::unique_ptr<NuvroClient> WindowsFront::createClient() {
    return std::make_unique<WindowsClient>();
}

std::unique_ptr<DataProtection> WindowsFront::createDataProtection() {
    return std::make_unique<WindowsDataProtection>();
}

// The application name is ignored; the registration is made from the scheme and the path of the
// running executable.
void WindowsFront::registerUrlScheme(const QString& scheme, const QString&) {
    WindowsNativeUtils::registerUrlScheme(scheme);
}

QCoro::Task<void> WindowsFront::endLeftoverCore() {
    co_await QtConcurrent::run([] {
        // The catch sits inside the worker so that a failed process query ends as an error line in
        // the operation log, and the awaiting caller carries on with start-up instead of receiving
        // a WmiError.
        try {
            WindowsProcessUtils::killProcessByName();
        } catch (const WmiError& error) {
            loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::findCoreFailed) +
                                                  QString::fromUtf8(error.what()),
                                              LogLevel::error);
        }
    });
}

void WindowsFront::listenNetwork() {
    WindowsNetworkUtils::listenNetwork();
}

QCoro::Task<void> WindowsFront::createShortcut(QString) {
    // The shortcut is always "Nuvro.lnk".
    auto creating = WindowsNativeUtils::createShortcut();
    co_await creating;
}
