#include "app/environment_phase.h"
#include "base/file_utils.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "platform/channel_utils.h"
#include "platform/client_manager.h"
#include "platform/linux/linux_client.h"
#include "platform/linux/linux_front.h"
#include "platform/linux/linux_native_utils.h"
#include "platform/platform_native_utils.h"
#include "platform/unknown_client.h"
#include "support/desktop_sandbox.h"
#include "support/temp_install.h"

#include <qcoro/qcorotask.h>
#include <QTest>
#include <QWidget>

namespace {

bool isNotImplemented(const NotImplementedError& error) {
    return QString::fromLatin1(error.what()) == QLatin1String("not implemented");
}

// Runs `operation` and tells whether it failed with the "not implemented" error.
template <typename Operation>
bool failsAsNotImplemented(Operation operation) {
    try {
        operation();
    } catch (const NotImplementedError& error) {
        return isNotImplemented(error);
    }
    return false;
}

// The same for an asynchronous operation. (Waiting for a failing task directly would never
// return: the error would stay inside the waiting helper.)
template <typename T>
QCoro::Task<bool> failsAsNotImplementedAsync(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (const NotImplementedError& error) {
        co_return isNotImplemented(error);
    }
    co_return false;
}

template <typename T>
bool taskFailsAsNotImplemented(QCoro::Task<T> task) {
    return QCoro::waitFor(failsAsNotImplementedAsync(std::move(task)));
}

// A client of a platform whose core reads the TOML configuration.
class TomlClient : public LinuxClient {
public:
    bool isUseDerireze() override { return true; }
};

}  // namespace

class TestPlatformSeam : public QObject {
    Q_OBJECT

private slots:
    void unknownClientFailsEverywhere() {
        UnknownClient client;
        QVERIFY(failsAsNotImplemented([&] { client.getOtherVpnList(); }));
        QVERIFY(taskFailsAsNotImplemented(client.getDefaultInterfaceName()));
        QVERIFY(failsAsNotImplemented([&] { client.getDerirezeBufferSize(); }));
        QVERIFY(failsAsNotImplemented([&] { client.isUseDerireze(); }));
        QVERIFY(taskFailsAsNotImplemented(client.pickMultiImage()));
    }

    void withoutAFrontEveryCallFails() {
        PlatformNativeUtils::platformNativeFunction.reset();
        QVERIFY(taskFailsAsNotImplemented(PlatformNativeUtils::getDeviceID()));
        QVERIFY(taskFailsAsNotImplemented(PlatformNativeUtils::startConnect()));
    }

    // A failing step abandons the rest of the phase: nothing is shown, the error's text is in
    // the operation log.
    void environmentPhaseAbandonedSilently() {
        DesktopSandbox desktop;
        TempInstall install;
        EnvironmentPhase::run(Environment(), nullptr);
        QVERIFY(!PlatformNativeUtils::platformNativeFunction);
        QVERIFY(install.logRecords()
                    .filter("environment phase abandoned: no window to manage")
                    .size() == 1);
    }

    void environmentPhaseChoosesTheLinuxSeam() {
        DesktopSandbox desktop;
        QWidget window;
        EnvironmentPhase::run(Environment(), &window);

        QVERIFY(dynamic_cast<LinuxFront*>(&PlatformFront::current()));
        QVERIFY(ChannelUtils::isInstalled());
        QVERIFY(dynamic_cast<LinuxNativeUtils*>(PlatformNativeUtils::platformNativeFunction.get()));
        QVERIFY(dynamic_cast<LinuxClient*>(ClientManager::client.get()));
        QCOMPARE(QCoro::waitFor(PlatformNativeUtils::getConfigDirPath()), QString());
        QVERIFY(PathConstant::configFilePath().endsWith("/config.yaml"));
        QVERIFY(GlobalState::instance().signOutSteps().closeConnect);
        // The window, the task bar and the tray show the application's icon.
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().pixmap(64).size(), QSize(64, 64));
        QVERIFY(FileUtils::readFile(desktop.home() + "/.config/mimeapps.list")
                    .contains("x-scheme-handler/nuvroofficial=nuvro-url-handler.desktop"));

        // The paths ask the client on every call.
        ClientManager::client = std::make_unique<TomlClient>();
        QVERIFY(PathConstant::configFilePath().endsWith("/derireze.toml"));
        PathConstant::reset();
    }
};

QTEST_MAIN(TestPlatformSeam)
#include "tst_platform_seam.moc"
