/*
 * Logs each network change and uses it as the moment to look for the core's adapter. Reachability
 * and medium signals both lead to onNetworkChanged(), which runs refreshDns() at once and then
 * restarts the settle timer. refreshDns() moves a TUN connection to connected through GlobalState,
 * the state it also checks to avoid repeating the DNS step.
 */
#include "platform/windows/windows_network_utils.h"

#include "base/logger_manager.h"
#include "base/time_text.h"
#include "global/global_state.h"
#include "platform/windows/win32/windows_dns_utils.h"
#include "platform/windows/win32/windows_wmi_utils.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>

namespace {

void log(const QString& message) {
    loggerManager().writeOperationLog(message);
}

}  // namespace

void WindowsNetworkUtils::listenNetwork() {
    // The application object owns the listener, so it must exist before the first call. The
    // QPointer turns null when the listener is destroyed with it.
    static QPointer<WindowsNetworkUtils> listener;
    if (!listener) {
        listener = new WindowsNetworkUtils(QCoreApplication::instance());
    }
}

WindowsNetworkUtils::WindowsNetworkUtils(QObject* parent) : QObject(parent) {
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(kSettleDelay);
    connect(&settleTimer_, &QTimer::timeout, this, [] {
        log(QStringLiteral("curConnectivityResult----") + connectivityName());
        log(QStringLiteral("定时任务执行---") + TimeText::plain());
    });
    // Without a backend the listener still exists, so later listenNetwork() calls do not try
    // again, and connectivityName() answers "none" because there is no instance to ask.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        log(QStringLiteral("no network information backend; network changes are not followed"));
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this] { onNetworkChanged(); });
    connect(information, &QNetworkInformation::transportMediumChanged, this,
            [this] { onNetworkChanged(); });
}

QString WindowsNetworkUtils::connectivityName() {
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information ||
        information->reachability() == QNetworkInformation::Reachability::Disconnected) {
        return QStringLiteral("none");
    }
    switch (information->transportMedium()) {
        case QNetworkInformation::TransportMedium::WiFi:
            return QStringLiteral("wifi");
        case QNetworkInformation::TransportMedium::Ethernet:
            return QStringLiteral("ethernet");
        case QNetworkInformation::TransportMedium::Cellular:
            return QStringLiteral("mobile");
        case QNetworkInformation::TransportMedium::Bluetooth:
            return QStringLiteral("bluetooth");
        default:
            return QStringLiteral("other");
    }
}

void WindowsNetworkUtils::onNetworkChanged() {
    log(QStringLiteral("网络发生变化：") + connectivityName() + QStringLiteral("---") +
        TimeText::plain());
    refreshDns();
    // Only the last change of a burst reaches the timeout: changes at 0 s and 4 s give one firing
    // at 10 s. The explicit stop is there so that the cancellation can be logged; start() alone
    // would restart the timer too.
    if (settleTimer_.isActive()) {
        settleTimer_.stop();
        log(QStringLiteral("取消定时任务---") + TimeText::plain());
    }
    settleTimer_.start();
}

void WindowsNetworkUtils::refreshDns() {
    std::optional<int32_t> index;
    try {
        // The WMI query runs on the calling thread, so the handler waits for it, and that thread
        // must not be a multithreaded apartment.
        index = WindowsWmiUtils::getWmiIntData();
    } catch (const WmiError& error) {
        log(QString::fromUtf8(error.what()));
        return;
    }
    log(QStringLiteral("适配器index：") +
        (index ? QString::number(*index) : QStringLiteral("null")));
    // No index means the core's adapter is not there, for example when some other network changed;
    // the connection state stays as it is.
    if (!index) {
        return;
    }
    GlobalState& state = GlobalState::instance();
    if (state.isConnected()) {
        log(QStringLiteral("目前是已加速状态，无需设置dns"));
        return;
    }
    WindowsDnsUtils::setDns();
    log(QStringLiteral("设置dns成功"));
    // Set last, after the DNS step. From here on further network changes stop at the isConnected()
    // check until the state changes again.
    state.connectState.set(ConnectState::connected);
}
