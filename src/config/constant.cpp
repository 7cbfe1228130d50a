/*
 * Joins the configured host and a page path, adding a slash only when the host lacks one.
 */
#include "config/constant.h"

#include "config/app_config.h"

QUrl Constant::webSitePage(const char* uri) {
    QString host = AppConfig::instance().environment.webSiteHost;
    if (!host.endsWith(QLatin1Char('/'))) {
        host += QLatin1Char('/');
    }
    return QUrl(host + QLatin1String(uri));
}
