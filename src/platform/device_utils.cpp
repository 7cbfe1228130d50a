/*
 * Builds the texts that identify this device from the native front, the build target and the app's
 * configuration. The getters for brand, name, OS and client version fill one process-wide cache on
 * first use and answer from it afterwards. The device id is kept in a file instead, and the
 * platform version is asked for on each call.
 */
#include "platform/device_utils.h"

#include "base/file_utils.h"
#include "config/app_config.h"
#include "config/package_info.h"
#include "config/path_constant.h"
#include "platform/platform_native_utils.h"

namespace {

const QString kUnknown = QStringLiteral("unknown");

// The kept texts are handed out as copies: this QCoro version moves from a co_returned lvalue.
struct Cache {
    QString brand;
    QString name;
    QString os;
    QString clientVersion;
};

Cache& cache() {
    static Cache values;
    return values;
}

// Keeps a failed lookup from being repeated: an empty text in the cache means "not computed", so
// storing "unknown" instead settles the entry.
QString orUnknown(const QString& text) {
    return text.isEmpty() ? kUnknown : text;
}

}  // namespace

QCoro::Task<QString> DeviceUtils::getDeviceId() {
    if (!PathConstant::isReady()) {
        co_return co_await PlatformNativeUtils::getDeviceID();
    }
    const QString path = PathConstant::brimselIDFilePath();
    // Trimming keeps a line break at the end of the file out of the id.
    const QString stored = FileUtils::readFile(path).trimmed();
    if (!stored.isEmpty()) {
        co_return stored;
    }
    const QString id = co_await PlatformNativeUtils::getDeviceID();
    FileUtils::writeFile(id, path);
    co_return id;
}

QCoro::Task<QString> DeviceUtils::getDeviceBrand() {
    if (cache().brand.isEmpty()) {
        cache().brand = orUnknown(co_await PlatformNativeUtils::getDeviceBrand());
    }
    co_return QString(cache().brand);
}

QCoro::Task<QString> DeviceUtils::getDeviceName() {
    if (cache().name.isEmpty()) {
        cache().name = orUnknown(co_await PlatformNativeUtils::getDeviceName());
    }
    co_return QString(cache().name);
}

QCoro::Task<QString> DeviceUtils::getDeviceOs() {
    if (cache().os.isEmpty()) {
        // The underscore keeps this text non-empty even where the version is empty, so it still
        // counts as computed.
        cache().os = getDevicePlatform() + QLatin1Char('_') + co_await getDevicePlatformVersion();
    }
    co_return QString(cache().os);
}

QCoro::Task<QString> DeviceUtils::getClientVersion() {
    if (cache().clientVersion.isEmpty()) {
        // Going through getDeviceBrand() fills the brand entry as well. With brand "unknown",
        // platform "linux", version "12", app name "App" and version name "1.0" the result is
        // "unknown_linux_12/App_1.0".
        const QString brand = co_await getDeviceBrand();
        const QString platformVersion = co_await getDevicePlatformVersion();
        cache().clientVersion = brand + QLatin1Char('_') + getDevicePlatform() + QLatin1Char('_') +
                                platformVersion + QLatin1Char('/') +
                                AppConfig::instance().environment.appName + QLatin1Char('_') +
                                PackageInfo::versionName();
    }
    co_return QString(cache().clientVersion);
}

QCoro::Task<QString> DeviceUtils::getDevicePlatformVersion() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) || (defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID))
    co_return orUnknown(co_await PlatformNativeUtils::getSystemVersion());
#else
    co_return QString();
#endif
}

QString DeviceUtils::getDeviceType() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("mac");
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return QStringLiteral("linux");
#else
    return kUnknown;
#endif
}

QString DeviceUtils::getDevicePlatform() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return QStringLiteral("linux");
#else
    // Asks Qt at run time, so a target that getDeviceType() calls "unknown" still gets a platform
    // name.
    return QSysInfo::kernelType();
#endif
}

void DeviceUtils::clearCache() {
    // Leaves the device-id file alone, so a stored id survives this.
    cache() = Cache();
}
