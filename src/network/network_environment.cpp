/*
 * Turns Qt's connectivity information into a short word, testing for a backend, then reachability,
 * then the medium.
 */
#include "network/network_environment.h"

#include <QNetworkInformation>

QString networkEnvironment() {
    // Null until a QNetworkInformation backend has been loaded.
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information) {
        return QStringLiteral("unknown");
    }
    // Checked before the medium, so a disconnected machine reports "none" whatever its medium.
    // Every other reachability, including an unknown one, goes on to the medium.
    switch (information->reachability()) {
        case QNetworkInformation::Reachability::Disconnected:
            return QStringLiteral("none");
        default:
            break;
    }
    switch (information->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet:
            return QStringLiteral("ethernet");
        case QNetworkInformation::TransportMedium::Cellular:
            return QStringLiteral("mobile");
        case QNetworkInformation::TransportMedium::WiFi:
            return QStringLiteral("wifi");
        case QNetworkInformation::TransportMedium::Bluetooth:
            return QStringLiteral("bluetooth");
        default:
            return QStringLiteral("other");
    }
}
