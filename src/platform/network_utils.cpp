/*
 * Finds loopback TCP ports that can be listened on and matches network interface names against
 * given fragments. getAvailablePorts draws candidates and passes each to checkPortEnable, which
 * tries a real listen through listenOnLoopback on both address families.
 */
#include "platform/network_utils.h"

#include "base/logger_manager.h"

#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QTcpServer>
#include <algorithm>

bool NetworkUtils::listenOnLoopback(QTcpServer& ipv4, QTcpServer& ipv6, quint16 port) {
    if (!ipv4.listen(QHostAddress::LocalHost, port)) {
        return false;
    }
    if (ipv6.listen(QHostAddress::LocalHostIPv6, port)) {
        return true;
    }
    // Without an IPv6 loopback nobody else can hold ::1 either.
    const auto error = ipv6.serverError();
    // These two errors mean that ::1 is missing; any other, such as a port in use, counts as a
    // refusal.
    if (error == QAbstractSocket::SocketAddressNotAvailableError ||
        error == QAbstractSocket::UnsupportedSocketOperationError) {
        return true;
    }
    // Frees the IPv4 side again, so that a failure leaves no half-open pair.
    ipv4.close();
    return false;
}

QCoro::Task<bool> NetworkUtils::checkPortEnable(int port) {
    // Port 0 would let the system pick any port, which says nothing about this one.
    if (port <= 0 || port > 65535) {
        co_return false;
    }
    // Both servers close on return, so a true answer reserves nothing: the port can be taken
    // before the caller listens.
    QTcpServer ipv4;
    QTcpServer ipv6;
    co_return listenOnLoopback(ipv4, ipv6, static_cast<quint16>(port));
}

QCoro::Task<QList<int>> NetworkUtils::getAvailablePorts(int count, PortDraw draw) {
    if (!draw) {
        draw = [] { return static_cast<int>(QRandomGenerator::global()->bounded(kPortSpan)); };
    }
    QList<int> ports;
    int refusals = 0;
    while (ports.size() < count) {
        // A draw of 0 gives port 10000, a draw of 29998 gives 39998.
        const int port = kFirstPort + draw();
        if (co_await checkPortEnable(port)) {
            ports.append(port);
            // A success restarts the count, so 199 refusals followed by a free port do not end the
            // search.
            refusals = 0;
        } else if (++refusals == kMaxRefusalsInARow) {
            loggerManager().writeOperationLog(
                QStringLiteral("no free local port found, the loopback refuses"),
                LogLevel::warning);
            break;
        }
    }
    co_return ports;
}

QCoro::Task<bool> NetworkUtils::isVpnActive(QStringList fragments) {
    QStringList names;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        names << adapter.name();
    }
    co_return anyNameContains(names, fragments);
}

bool NetworkUtils::anyNameContains(const QStringList& interfaceNames,
                                   const QStringList& fragments) {
    return std::any_of(interfaceNames.begin(), interfaceNames.end(), [&](const QString& name) {
        return std::any_of(fragments.begin(), fragments.end(), [&](const QString& fragment) {
            return name.contains(fragment, Qt::CaseSensitive);
        });
    });
}
