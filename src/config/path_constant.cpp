#include "config/path_constant.h"

#include <QCoreApplication>
#include <QDir>
#include <atomic>

namespace {

// The toolkit's folder of installed assets inside <install>/data.
constexpr auto kAssetBundle = "app";

QString& installDir() {
    static QString dir;
    return dir;
}

QString& configDir() {
    static QString dir;
    return dir;
}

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
    return list.join(QDir::separator());
}

void PathConstant::init(const QString& dir) {
    installDir() = QDir::toNativeSeparators(dir.isEmpty() ? QCoreApplication::applicationDirPath()
                                                          : QDir(dir).absolutePath());
    configDir() = join({assetsDirPath(), QStringLiteral(".config"), QStringLiteral("nuvro")});
    ready() = true;
}

bool PathConstant::isReady() {
    return ready();
}

void PathConstant::reset() {
    ready() = false;
    installDir().clear();
    configDir().clear();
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
    return join({configDir(), coreExecutableName()});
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
