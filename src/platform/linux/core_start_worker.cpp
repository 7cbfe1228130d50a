#include "platform/linux/core_start_worker.h"

#include "base/file_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "base/operation_log_texts.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "platform/linux/linux_connect_utils.h"
#include "platform/linux/linux_proxy_utils.h"

#include <nlohmann/json.hpp>

CoreStartMessage CoreStartMessage::current() {
    CoreStartMessage message;
    message.assetsDirPath = PathConstant::assetsDirPath();
    message.configFilePath = PathConstant::configFilePath();
    message.windowsExeFilePath = PathConstant::windowsExeFilePath();
    message.isUseProxy = LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy));
    message.mixedPort = mixedPortOf(message.configFilePath);
    message.passwordKey = AppConfig::instance().environment.aesKey;
    return message;
}

QString CoreStartMessage::mixedPortOf(const QString& configFilePath) {
    const auto document = nlohmann::ordered_json::parse(
        FileUtils::readFile(configFilePath).toStdString(), nullptr, false);
    if (!document.is_object()) {
        return {};
    }
    const auto port = document.find("mixed-port");
    if (port == document.end() || !port->is_number_integer()) {
        return {};
    }
    return QString::number(port->get<qint64>());
}

bool CoreStartWorker::run(const CoreStartMessage& message) {
    if (message.isUseProxy) {
        LinuxProxyUtils::useProxy(QStringLiteral("127.0.0.1:") + message.mixedPort);
    }
    const bool started = LinuxConnectUtils::connect(
        message.assetsDirPath, message.windowsExeFilePath, message.passwordKey);
    loggerManager().writeOperationLog(QString::fromUtf8(OperationLogTexts::startingCore));
    return started;
}
