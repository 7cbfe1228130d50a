/*
 * Starts, watches and stops the core, and reads machine facts for the rest of the client. A start
 * gathers its inputs on the calling thread, passes them by value to a pool thread that sets the
 * proxy and creates the process, and then installs the watch back on the calling thread. When the
 * watch reports the core gone while the client is not disconnected, it triggers the disconnect.
 * Stopping goes from Ctrl+C through a grace period to the final cleanup.
 */
#include "platform/windows/windows_native_utils.h"

#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "global/utils.h"
#include "platform/windows/win32/win32_log.h"
#include "platform/windows/win32/windows_connect_utils.h"
#include "platform/windows/win32/windows_device_utils.h"
#include "platform/windows/win32/windows_reg_utils.h"
#include "platform/windows/win32/windows_shortcut_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <QtConcurrent>
#include <nlohmann/json.hpp>

namespace {

std::wstring nativePath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A machine fact read on a pool thread, with the "unknown" rule applied.
QCoro::Task<QString> factOrUnknown(std::wstring (*fact)()) {
    // The try and the fallback of orUnknown() run on the worker together with the fact, so the
    // coroutine receives finished text in either case.
    const std::wstring value = co_await QtConcurrent::run(
        [fact] { return WindowsDeviceUtils::orUnknown([fact] { return fact(); }); });
    co_return QString::fromStdWString(value);
}

// What the core-start worker needs, taken on the UI thread: the worker touches nothing else.
struct CoreStartMessage {
    // Must hold paths with native separators, as nativePath() makes them. The fields are filled by
    // position in startConnect(), so a change of their order has to be made there too.
    std::wstring assetsDirPath;
    std::wstring windowsExeFilePath;
    bool isUseProxy = false;
    // The configuration's "mixed-port" in decimal; empty when there is none.
    std::wstring mixedPort;
    std::wstring passwordKey;
};

// The "mixed-port" of the configuration just written for this start; "" when it has none.
std::wstring mixedPortOf(const QString& configFilePath) {
    QFile file(configFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray text = file.readAll();
    const auto document =
        nlohmann::json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    // Parsing runs with exceptions off: malformed text gives a discarded value, which is not an
    // object either, so it leaves here as well.
    if (!document.is_object()) {
        return {};
    }
    const auto port = document.find("mixed-port");
    // An integer is required: {"mixed-port": 7890} gives L"7890", while "7890" in quotes or 7890.5
    // gives the empty string.
    if (port == document.end() || !port->is_number_integer()) {
        return {};
    }
    return std::to_wstring(port->get<long long>());
}

bool runCoreStart(const CoreStartMessage& message) {
    if (message.isUseProxy) {
        WindowsRegUtils::useProxy(L"127.0.0.1:" + message.mixedPort);
    }
    const bool created = WindowsConnectUtils::connect(
        message.assetsDirPath, WindowsConnectUtils::coreCommandLine(message.windowsExeFilePath),
        message.passwordKey);
    Win32Log::write(OperationLogTexts::startingCore);
    return created;
}

}  // namespace

WindowsNativeUtils::WindowsNativeUtils() {
    // The sink captures nothing, so it does not depend on this object's lifetime and keeps working
    // for the static functions after the object is gone.
    Win32Log::setSink([](const std::string& line) {
        loggerManager().writeOperationLog(QString::fromStdString(line));
    });
}

WindowsNativeUtils::~WindowsNativeUtils() = default;

QCoro::Task<bool> WindowsNativeUtils::startConnect() {
    const CoreStartMessage message{
        nativePath(PathConstant::assetsDirPath()),
        nativePath(PathConstant::windowsExeFilePath()),
        LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy)),
        mixedPortOf(PathConstant::configFilePath()),
        AppConfig::instance().environment.aesKey.toStdWString(),
    };
    // The worker gets a copy of the message, so it reads neither settings nor global state from
    // the pool thread.
    const bool created = co_await QtConcurrent::run([message] { return runCoreStart(message); });
    if (created) {
        // Called after the await, not in the worker: the watch delivers its findings to the thread
        // that creates it, and that thread needs an event loop.
        monitorDerirezeExe();
        if (message.isUseProxy) {
            // Proxy mode has no adapter to wait for. In TUN mode WindowsNetworkUtils::refreshDns()
            // sets this state once the adapter is found.
            GlobalState::instance().connectState.set(ConnectState::connected);
        }
    }
    co_return created;
}

QCoro::Task<bool> WindowsNativeUtils::closeConnect() {
    loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::closeConnect));
    CoreStop stop = CoreStop::sendCtrlC();
    // Waits without blocking the thread, giving the core time to react to Ctrl+C before finish()
    // ends the stop.
    co_await QCoro::sleepFor(WindowsConnectUtils::kStopGrace);
    stop.finish();
    co_return true;
}

QCoro::Task<bool> WindowsNativeUtils::updateConnect() {
    co_return false;
}

void WindowsNativeUtils::monitorDerirezeExe() {
    // The new watch is already running when the assignment destroys the previous one, which stops
    // and joins its thread and drops the findings it still had queued.
    watch_ = std::make_unique<WindowsCoreWatch>([](bool alive) {
        loggerManager().writeOperationLog(
            QStringLiteral("加速进程状态------") +
            (alive ? QStringLiteral("true") : QStringLiteral("false")));
        // A core that goes away during a stop the client has already recorded as disconnected is
        // only logged, so the disconnect is not triggered twice.
        if (!alive && !GlobalState::instance().isUnConnected()) {
            Utils::callVpnDisconnect();
        }
    });
}

QCoro::Task<QString> WindowsNativeUtils::getDeviceID() {
    const std::wstring id = co_await QtConcurrent::run([] {
        try {
            return WindowsDeviceUtils::getSystemId();
        } catch (const WmiError& error) {
            // A failed query becomes an empty id and so shares the fallback below with a machine
            // that reports no UUID.
            Win32Log::write(error.what());
            return std::wstring();
        }
    });
    co_return id.empty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                         : QString::fromStdWString(id);
}

QCoro::Task<QString> WindowsNativeUtils::getDeviceName() {
    co_return co_await getDeviceBrand();
}

QCoro::Task<QString> WindowsNativeUtils::getDeviceBrand() {
    co_return co_await factOrUnknown(&WindowsDeviceUtils::getBrand);
}

QCoro::Task<QString> WindowsNativeUtils::getSystemVersion() {
    co_return co_await factOrUnknown(&WindowsDeviceUtils::getSystemVersion);
}

QCoro::Task<QString> WindowsNativeUtils::getConfigDirPath() {
    co_return QString();
}

QCoro::Task<void> WindowsNativeUtils::createShortcut() {
    const std::wstring installDir = nativePath(QCoreApplication::applicationDirPath());
    co_await QtConcurrent::run([installDir] { WindowsShortcutUtils::createShortcut(installDir); });
}

void WindowsNativeUtils::registerUrlScheme(const QString& scheme) {
    WindowsRegUtils::registerUrlScheme(scheme.toStdWString(),
                                       nativePath(QCoreApplication::applicationFilePath()));
}
