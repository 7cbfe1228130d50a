/*
 * Reads the addresses from the AppConfig environment at each call; only the API host gets a path
 * appended.
 */
#include "network/net_url.h"

#include "config/app_config.h"

QString NetUrl::baseUrl() {
    return AppConfig::instance().environment.apiHost + QStringLiteral("/brimsel/api");
}

QString NetUrl::baseWsUrl() {
    return AppConfig::instance().environment.wsUrl;
}

QString NetUrl::signInH5() {
    return AppConfig::instance().environment.signInPageUrl;
}
