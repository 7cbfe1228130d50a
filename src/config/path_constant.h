#pragma once

#include <QString>
#include <functional>

// The one place where every file and directory path of the client is formed. The getters join
// their parts on every call and create nothing.
class PathConstant {
public:
    // Fixes the installation folder (the executable's folder unless `installDir` is given, as
    // tests do) and the configuration folder, then sets the paths-ready flag. On Windows the
    // configuration folder lies below the installation; on Linux it is the user's own,
    // "$XDG_CONFIG_HOME/nuvro" (by default "~/.config/nuvro"), read from the environment here.
    static void init(const QString& installDir = QString());
    static bool isReady();
    // Forgets the paths again; tests use it to start from scratch.
    static void reset();

    // The platform client tells whether its core reads the TOML configuration; asked on every
    // call of configFilePath. Without an answer the JSON configuration is used.
    static void setUseDerirezeQuery(std::function<bool()> query);

    static QString installDirPath();
    static QString assetsDirPath();
    static QString configDirPath();
    static QString operationLogPath();
    static QString windowsSpFilePath();
    static QString brimselIDFilePath();
    static QString userInfoFilePath();
    static QString configFilePath();
    static QString vpnLogDirPath();
    static QString vpnLogFilePath();
    static QString iosTunnelPerformancePath();
    static QString dbFilePath();
    // The core program. On Windows it is installed inside the configuration folder; on Linux it
    // stays in the installation's own copy of that folder (installedConfigDirPath).
    static QString windowsExeFilePath();
    // What the core is given as "USERPROFILE": the folder below which it finds the
    // configuration folder as ".config/nuvro". The assets folder on Windows, the user's home
    // (the parent of the configuration home) on Linux.
    static QString coreProfileDirPath();
    // "<assets>/.config/nuvro" in the installation. On Windows it is the configuration folder;
    // on Linux it holds only packaged files (the core), and the user's files that a build of the
    // earlier layout left there are moved to the configuration folder once.
    static QString installedConfigDirPath();
    // The default-interface library; Windows only, the empty string elsewhere.
    static QString rgeoipFilePath();

    // The core program's executable name on this platform.
    static QString coreExecutableName();

private:
    static QString join(std::initializer_list<QString> parts);
};
