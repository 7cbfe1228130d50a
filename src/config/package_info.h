#pragma once

#include <QString>

// The client's package information: its version name and build number. They are fixed when the
// executable is linked (package_info.cpp is compiled into each executable's own target), so the
// same library serves a build of the next version too.
class PackageInfo {
public:
    // Dotted decimal, e.g. "1.4.2".
    static QString versionName();
    static int buildNumber();
};
