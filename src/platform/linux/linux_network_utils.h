#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class NetlinkLinkWatcher;

// Follows changes of the network for the life of the client: each change is logged, gives the
// core's adapter its DNS server when it has just come up, and (re)starts a 6-second timer whose
// firing is logged. Changes come from QNetworkInformation where a backend loads and from the
// kernel's link messages.
class LinuxNetworkUtils : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSettleDelay{6000};

    // Starts listening once; later calls do nothing. Lives until the application ends.
    static void listenNetwork();

    explicit LinuxNetworkUtils(QObject* parent = nullptr,
                               std::chrono::milliseconds settleDelay = kSettleDelay);

    // The kind of the current connection: "wifi", "ethernet", "other" or "none".
    static QString connectivityName();

    // One change of the network.
    void onNetworkChanged();

private:
    void onTimerFired();

    NetlinkLinkWatcher* linkWatcher_;
    QTimer settleTimer_;
};
