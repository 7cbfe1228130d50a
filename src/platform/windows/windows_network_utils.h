#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// Follows changes of the network for the life of the client (Windows): each change is logged,
// gives the core's TUN adapter its DNS server when it has just come up (which is how a TUN-mode
// connection becomes connected), and (re)starts a 6-second timer whose firing is logged.
class WindowsNetworkUtils : public QObject {
public:
    static constexpr std::chrono::milliseconds kSettleDelay{6000};

    // Starts listening once; later calls do nothing. Lives until the application ends.
    static void listenNetwork();

    // Looks for the core's adapter ('nuvro%'); when it is there and the client is not connected
    // yet, starts the DNS command and sets the connection state to connected. A failed adapter
    // query is logged and changes nothing.
    static void refreshDns();

    // The kind of the current connection: "wifi", "ethernet", "mobile", "bluetooth", "other" or
    // "none".
    static QString connectivityName();

private:
    explicit WindowsNetworkUtils(QObject* parent);
    void onNetworkChanged();

    QTimer settleTimer_;
};
