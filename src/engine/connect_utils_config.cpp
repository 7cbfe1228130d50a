// The configuration half of ConnectUtils: the server configuration and rules, and the core's
// configuration file.
#include "account/user_utils.h"
#include "base/encrypt_utils.h"
#include "base/file_utils.h"
#include "base/firebase_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "engine/config_manager.h"
#include "engine/connect_utils.h"
#include "network/api/group_rule_api.h"
#include "network/api/ip_info_api.h"
#include "network/api/pick_up_point_api.h"
#include "network/network_environment.h"
#include "platform/device_utils.h"

namespace {

// The country whose configuration the service is asked for.
QString countryOf(const IpInfoResponseEntity& ipInfo) {
    const QString code = ipInfo.countryCode.value_or(QString()).trimmed();
    return code.isEmpty() ? QStringLiteral("CN") : code;
}

QCoro::Task<void> reportDeviceInfo(IpInfoResponseEntity ipInfo) {
    const auto& user = UserUtils::userModule().value();
    const QString email = user ? user->email.value_or(QString()) : QString();
    auto versionLookup = DeviceUtils::getClientVersion();
    const QString clientVersion = co_await versionLookup;
    FirebaseUtils::setEvent(
        QStringLiteral("device_info"),
        {{QStringLiteral("app_version"), QStringLiteral(NUVRO_VERSION_NAME)},
         {QStringLiteral("sys_version"), clientVersion},
         {QStringLiteral("email"), email},
         {QStringLiteral("ip"), ipInfo.endIP.value_or(QString())},
         {QStringLiteral("country_code"), ipInfo.countryCode.value_or(QString())},
         {QStringLiteral("network"), networkEnvironment()}});
}

// The cache belongs to the signed-in user: it goes with the user's record.
void dropCacheAtSignOut() {
    static const int listening = UserUtils::userModule().listen([](const auto& user) {
        if (!user) {
            ConnectUtils::cachedConfig.reset();
            ConnectUtils::cachedRules.reset();
        }
    });
    Q_UNUSED(listening);
}

}  // namespace

QCoro::Task<bool> ConnectUtils::getConfigAndRules() {
    auto ipRequest = IpInfoAPi::instance().getIpInfoAsync();
    const auto ipInfo = co_await ipRequest;
    if (!ipInfo) {
        co_return false;
    }
    const QString country = countryOf(*ipInfo);
    auto report = reportDeviceInfo(*ipInfo);
    co_await report;
    // Both requests are under way before either is awaited.
    auto configRequest = PickUpPointApi::instance().getPickUpPointConfigAsync(country);
    auto rulesRequest = GroupRuleApi::instance().getRuleListAsync(country);
    auto config = co_await configRequest;
    auto rules = co_await rulesRequest;
    // A fetch that ends after the user signed out caches nothing: the pair was the old session's.
    if (!config || !rules || !UserUtils::userModule().value()) {
        co_return false;
    }
    dropCacheAtSignOut();
    cachedConfig = std::move(*config);
    cachedRules = std::move(*rules);
    co_return true;
}

QString ConnectUtils::handleDecryptConfig(const QString& ciphertext) {
    const auto& user = UserUtils::userModule().value();
    const auto key = EncryptUtils::getAESSecret(user ? user->uuid : std::nullopt);
    return EncryptUtils::aesDecryptWithKeyOffset(key.value_or(QString()), ciphertext);
}

QCoro::Task<bool> ConnectUtils::handleConfig() {
    if (!cachedConfig || !cachedRules) {
        loggerManager().writeOperationLog(QStringLiteral("handleConfig: no configuration cached"),
                                          LogLevel::warning);
        co_return false;
    }
    // The build works on the cached configuration in place; a copy of the rules keeps it apart
    // from a sign-out that drops the cache while it runs.
    const GroupRuleResponseData rules = *cachedRules;
    auto build =
        ConfigManager::instance().handleConfig(*cachedConfig, rules, getSelectedLocation());
    const std::optional<QString> text = co_await build;
    // A sign-out while the document was built has emptied the file for good.
    if (!text || !cachedConfig) {
        co_return false;
    }
    const QString path = PathConstant::configFilePath();
    if (!FileUtils::writeFile(*text, path)) {
        loggerManager().writeOperationLog(
            QStringLiteral("handleConfig: the configuration file cannot be written: ") + path,
            LogLevel::error);
        co_return false;
    }
    co_return true;
}
