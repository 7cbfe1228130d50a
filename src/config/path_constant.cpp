/*
 * Forms the client's paths from three stored folders: the installation, the configuration and the
 * core's profile folder. init() fills them in that order, since on Windows the later ones are
 * derived from the earlier, and sets the ready flag last. The getters then append fixed names to
 * these folders and touch no disk. The folders are plain strings and only the flag is atomic, so a
 * thread other than the one that runs init() must see isReady() return true before it asks for a
 * path.
 */
#include "config/path_constant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace {

// The toolkit's folder of installed assets inside <install>/data.
constexpr auto kAssetBundle = "app";

// A static inside a function is built on first use, so the value exists even when another file's
// static initializer asks for it early.
QString& installDir() {
    static QString dir;
    return dir;
}

QString& configDir() {
    static QString dir;
    return dir;
}

QString& coreProfileDir() {
    static QString dir;
    return dir;
}

#ifndef Q_OS_WIN
// The folder that holds the user's ".config": the parent of XDG_CONFIG_HOME when that is an
// absolute path ending in ".config", else the home folder. The core only knows its
// configuration as "<USERPROFILE>/.config/nuvro", so a configuration home of another name could
// not be handed to it; the client then keeps to "~/.config" as well.
QString userProfileDir() {
    // cleanPath drops a trailing slash, without which fileName() would be empty:
    // "/home/u/.config/" becomes "/home/u/.config" and yields "/home/u". An unset variable gives
    // an empty, non-absolute path and so the home folder.
    const QString configHome = QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    if (QDir::isAbsolutePath(configHome) &&
        QFileInfo(configHome).fileName() == QStringLiteral(".config")) {
        return QFileInfo(configHome).absolutePath();
    }
    return QDir::homePath();
}
#endif

std::atomic<bool>& ready() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::function<bool()>& useDerirezeQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

QString PathConstant::join(std::initializer_list<QString> parts) {
    QStringList list(parts);
    // An empty part still gets its separator, so before init() or after reset() a getter returns a
    // path such as "/operation.txt" on Linux, not an empty string.
    return list.join(QDir::separator());
}

void PathConstant::init(const QString& dir) {
    installDir() = QDir::toNativeSeparators(dir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                          : QDir(dir).absolutePath());
#ifdef Q_OS_WIN
    // assetsDirPath() reads installDir(), which must therefore be set already.
    coreProfileDir() = assetsDirPath();
#else
    coreProfileDir() = QDir::toNativeSeparators(userProfileDir());
#endif
    // With the profile folder "/home/u" this gives "/home/u/.config/nuvro", the place the core
    // derives from its "USERPROFILE".
    configDir() = join({coreProfileDir(), QStringLiteral(".config"), QStringLiteral("nuvro")});
    ready() = true;
}

bool PathConstant::isReady() {
    return ready();
}

void PathConstant::reset() {
    // The flag falls before the folders are emptied, the reverse of init(). The query set by
    // setUseDerirezeQuery stays.
    ready() = false;
    installDir().clear();
    configDir().clear();
    coreProfileDir().clear();
}

void PathConstant::setUseDerirezeQuery(std::function<bool()> query) {
    useDerirezeQuery() = std::move(query);
}

QString PathConstant::installDirPath() {
    return installDir();
}

QString PathConstant::assetsDirPath() {
    return join({installDir(), QStringLiteral("data"), QString::fromLatin1(kAssetBundle),
                 QStringLiteral("assets")});
}

QString PathConstant::configDirPath() {
    return configDir();
}

QString PathConstant::operationLogPath() {
    return join({configDir(), QStringLiteral("operation.txt")});
}

QString PathConstant::windowsSpFilePath() {
    return join({configDir(), QStringLiteral("config_sp.json")});
}

QString PathConstant::brimselIDFilePath() {
    return join({configDir(), QStringLiteral("deviceID.txt")});
}

QString PathConstant::userInfoFilePath() {
    return join({configDir(), QStringLiteral("userInfo.json")});
}

QString PathConstant::configFilePath() {
    const auto& query = useDerirezeQuery();
    // An empty std::function throws when called, so it is tested first; no query means
    // "config.yaml".
    const bool derireze = query && query();
    return join(
        {configDir(), derireze ? QStringLiteral("derireze.toml") : QStringLiteral("config.yaml")});
}

QString PathConstant::vpnLogDirPath() {
    return join({configDir(), QStringLiteral("logs")});
}

QString PathConstant::vpnLogFilePath() {
    return join({configDir(), QStringLiteral("logs"), QStringLiteral("nuvro.log")});
}

QString PathConstant::iosTunnelPerformancePath() {
    return join({configDir(), QStringLiteral("TunnelPerformance")});
}

QString PathConstant::dbFilePath() {
    return join({assetsDirPath(), QStringLiteral("GeoIP2-Country.mmdb")});
}

QString PathConstant::windowsExeFilePath() {
    return join({installedConfigDirPath(), coreExecutableName()});
}

QString PathConstant::coreProfileDirPath() {
    return coreProfileDir();
}

QString PathConstant::installedConfigDirPath() {
    return join({assetsDirPath(), QStringLiteral(".config"), QStringLiteral("nuvro")});
}

QString PathConstant::rgeoipFilePath() {
#ifdef Q_OS_WIN
    return join({assetsDirPath(), QStringLiteral("rgeoip.dll")});
#else
    return QString();
#endif
}

QString PathConstant::coreExecutableName() {
#ifdef Q_OS_WIN
    return QStringLiteral("nuvro-core-windows-amd64.exe");
#else
    return QStringLiteral("nuvro-core-linux-amd64");
#endif
}
