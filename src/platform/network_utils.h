#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QStringList>
#include <QTcpServer>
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

    // Listens on `port` of both loopback addresses: "localhost" may resolve to 127.0.0.1 or to
    // ::1, and another program holding the port on the other one would receive what is meant
    // for us. A machine without an IPv6 loopback has only the first. On failure neither listens.
    static bool listenOnLoopback(QTcpServer& ipv4, QTcpServer& ipv6, quint16 port);
    // True when `port` can be listened on at both loopback addresses (listenOnLoopback).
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
