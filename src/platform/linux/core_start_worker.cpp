#include "platform/linux/core_start_worker.h"

#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "platform/linux/core_permission.h"
#include "platform/linux/linux_connect_utils.h"
#include "platform/linux/linux_proxy_utils.h"

CoreStartMessage CoreStartMessage::current() {
    CoreStartMessage message;
    message.assetsDirPath = PathConstant::assetsDirPath();
    message.coreProfileDirPath = PathConstant::coreProfileDirPath();
    message.configFilePath = PathConstant::configFilePath();
    message.windowsExeFilePath = PathConstant::windowsExeFilePath();
    message.isUseProxy = LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy));
    message.mixedPort = mixedPortOf(ConnectUtils::cachedConfig);
    message.passwordKey = AppConfig::instance().environment.aesKey;
    return message;
}

QString CoreStartMessage::mixedPortOf(const std::optional<PickUpPointConfigResponseData>& config) {
    return config && config->mixedPort ? QString::number(*config->mixedPort) : QString();
}

bool CoreStartWorker::run(const CoreStartMessage& message) {
    // In TUN mode a core without the permission to make its adapter could only fail.
    if (!message.isUseProxy && !CorePermission::canManageAdapters(message.windowsExeFilePath)) {
        loggerManager().writeOperationLog(
            CorePermission::missingPermissionText(message.windowsExeFilePath), LogLevel::error);
        return false;
    }
    // Without the proxy in place the core would run unused: the start fails instead.
    if (message.isUseProxy &&
        !LinuxProxyUtils::useProxy(QStringLiteral("127.0.0.1:") + message.mixedPort)) {
        return false;
    }
    const bool started = LinuxConnectUtils::connect(
        message.coreProfileDirPath, message.windowsExeFilePath, message.passwordKey);
    loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::startingCore));
    if (!started && message.isUseProxy) {
        // Without a core the proxy would point at a closed port.
        LinuxProxyUtils::cancelProxy();
    }
    return started;
}
