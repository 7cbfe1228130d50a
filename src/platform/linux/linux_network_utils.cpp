/*
 * Brings change signals from the kernel link watcher and from Qt's network information together in
 * one handler, which logs the change, lets the adapter helper refresh DNS and restarts a
 * single-shot timer. A burst of changes therefore gives one DNS check per change but a single
 * timer firing, once the network has been quiet for the settle delay.
 */
#include "platform/linux/linux_network_utils.h"

#include "base/logger_manager.h"
#include "base/time_text.h"
#include "platform/linux/linux_network_adapter_utils.h"
#include "platform/linux/netlink_link_watcher.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QPointer>

namespace {

void log(const QString& message) {
    loggerManager().writeOperationLog(message);
}

}  // namespace

void LinuxNetworkUtils::listenNetwork() {
    static QPointer<LinuxNetworkUtils> listener;
    // The QPointer turns null when the application object deletes its child, so the static does
    // not dangle. The application object must exist before the first call, or the listener would
    // have no parent to end it.
    if (!listener) {
        listener = new LinuxNetworkUtils(QCoreApplication::instance());
    }
}

LinuxNetworkUtils::LinuxNetworkUtils(QObject* parent, std::chrono::milliseconds settleDelay)
    : QObject(parent), linkWatcher_(new NetlinkLinkWatcher(this)) {
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(settleDelay);
    connect(&settleTimer_, &QTimer::timeout, this, &LinuxNetworkUtils::onTimerFired);

    connect(linkWatcher_, &NetlinkLinkWatcher::linksChanged, this,
            &LinuxNetworkUtils::onNetworkChanged);
    // A watcher that cannot listen is not fatal, as the Qt source below may still report changes.
    if (!linkWatcher_->isListening()) {
        log(QStringLiteral("network links cannot be followed: ") + linkWatcher_->error());
    }
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        // instance() is null until a backend has loaded, so it is used only in this branch.
        QNetworkInformation* information = QNetworkInformation::instance();
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                &LinuxNetworkUtils::onNetworkChanged);
        connect(information, &QNetworkInformation::transportMediumChanged, this,
                &LinuxNetworkUtils::onNetworkChanged);
    } else {
        log(QStringLiteral("no network information backend; following kernel link messages"));
    }
}

QString LinuxNetworkUtils::connectivityName() {
    bool ethernet = false;
    bool other = false;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        const auto flags = adapter.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) ||
            !flags.testFlag(QNetworkInterface::IsRunning)) {
            continue;
        }
        if (adapter.type() == QNetworkInterface::Wifi) {
            // Wi-Fi wins at once, whatever the list order: with cable and Wi-Fi both running, the
            // answer is "wifi".
            return QStringLiteral("wifi");
        }
        ethernet = ethernet || adapter.type() == QNetworkInterface::Ethernet;
        other = true;
    }
    if (ethernet) {
        return QStringLiteral("ethernet");
    }
    return other ? QStringLiteral("other") : QStringLiteral("none");
}

void LinuxNetworkUtils::onNetworkChanged() {
    log(QStringLiteral("网络发生变化：") + connectivityName() + QStringLiteral("---") +
        TimeText::plain());
    // Not left to the timer, since this call can mark the connection as up and waiting would delay
    // that by the settle time.
    LinuxNetworkAdapterUtils::refreshDns();
    // start() alone would restart a running timer; the check gives the cancelling its own log
    // line.
    if (settleTimer_.isActive()) {
        settleTimer_.stop();
        log(QStringLiteral("取消定时任务---") + TimeText::plain());
    }
    settleTimer_.start();
}

void LinuxNetworkUtils::onTimerFired() {
    log(QStringLiteral("curConnectivityResult----") + connectivityName());
    log(QStringLiteral("定时任务执行---") + TimeText::plain());
}
