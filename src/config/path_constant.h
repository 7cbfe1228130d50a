#pragma once

#include <QString>
#include <functional>

// The one place where every file and directory path of the client is formed. The getters join
// their parts on every call and create nothing.
class PathConstant {
public:
    // Fixes the configuration folder below the installation folder (the executable's folder
    // unless `installDir` is given, as tests do) and then sets the paths-ready flag.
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
    // The core program, installed inside the configuration folder.
    static QString windowsExeFilePath();
    // The default-interface library; Windows only, the empty string elsewhere.
    static QString rgeoipFilePath();

    // The core program's executable name on this platform.
    static QString coreExecutableName();

private:
    static QString join(std::initializer_list<QString> parts);
};
