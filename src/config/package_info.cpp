/*
 * Returns the version name and build number from two macros defined outside these sources.
 */
#include "config/package_info.h"

QString PackageInfo::versionName() {
    return QStringLiteral(NUVRO_PACKAGE_VERSION_NAME);
}

int PackageInfo::buildNumber() {
    return NUVRO_PACKAGE_BUILD_NUMBER;
}
