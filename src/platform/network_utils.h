#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QStringList>
#include <functional>

// Free local TCP ports for the client's own listeners (the sign-in callback, the core's ports).
class NetworkUtils {
public:
    // Ports are drawn from kFirstPort to kFirstPort + kPortSpan - 1 (10000 to 39998).
    static constexpr int kFirstPort = 10000;
    static constexpr int kPortSpan = 29999;
    // Consecutive refusals after which getAvailablePorts stops looking: the loopback itself
    // refuses (a network namespace whose loopback is down) rather than ports being taken.
    static constexpr int kMaxRefusalsInARow = 200;

    // Gives a number from 0 to kPortSpan - 1; tests put a fixed sequence here.
    using PortDraw = std::function<int()>;

    // True when a listening socket on the loopback address opens on `port` and closes again.
    static QCoro::Task<bool> checkPortEnable(int port);
    // `count` ports that were free when drawn, at random from the range above; a port may come
    // twice. Gives fewer when the loopback keeps refusing (see kMaxRefusalsInARow).
    static QCoro::Task<QList<int>> getAvailablePorts(int count, PortDraw draw = {});

    // Whether other VPN software seems active: the name of one of the system's network
    // interfaces contains one of `fragments` (letter case counts). False without interfaces.
    static QCoro::Task<bool> isVpnActive(QStringList fragments);
    // The same test over given interface names.
    static bool anyNameContains(const QStringList& interfaceNames, const QStringList& fragments);
};
