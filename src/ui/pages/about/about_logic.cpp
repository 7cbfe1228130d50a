#include "ui/pages/about/about_logic.h"

#include "account/login_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/constant.h"
#include "config/package_info.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "model/json_convert.h"
#include "network/api/client_api.h"
#include "platform/device_utils.h"
#include "platform/system_proxy.h"
#include "support/update_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/router/navigator.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QPointer>

void AboutLogic::onInit() {
    state.isUseProxy.set(LocalStorage::getBool(QString::fromLatin1(StorageKeys::isUseProxy)));
}

void AboutLogic::onReady() {
    state.version.set(PackageInfo::versionName());
}

QCoro::Task<void> AboutLogic::clickUpdate() {
    if (!GlobalState::instance().isSignIn()) {
        co_await LoginUtils::toLoginH5();
        co_return;
    }
    DialogUtils::showLoading();
    QCoro::Task<NetResponse> request =
        ClientApi::instance().getAppVersion(DeviceUtils::getDeviceType());
    const NetResponse answer = co_await request;
    co_await DialogUtils::dismissDialog();
    if (!answer.isSuccess()) {
        ToastUtils::show(answer.msg.value_or(QString()));
        co_return;
    }
    const auto versions =
        answer.data && answer.data->contains("data")
            ? JsonConvert::convertListNotNull<CheckVersionResponseData>((*answer.data)["data"])
            : std::nullopt;
    if (!versions || versions->empty()) {
        ToastUtils::show(translate(QStringLiteral("latestVersion")));
        co_return;
    }
    const CheckVersionResponseData& newest = versions->front();
    // Asked by hand, a version the user skipped is offered all the same.
    const std::optional<QString> code = UpdateUtils::checkNeedUpdate(newest);
    if (!code) {
        co_return;
    }
    if (*code == QLatin1String(UpdateUtils::noUpdate)) {
        ToastUtils::show(translate(QStringLiteral("latestVersion")));
    } else {
        UpdateUtils::showUpdateDialog(newest, *code);
    }
}

void AboutLogic::clickProxy(bool value) {
    if (GlobalState::instance().isConnected()) {
        return;
    }
    if (!value) {
        SystemProxy::cancel();
    }
    state.isUseProxy.set(value);
    LocalStorage::setBool(QString::fromLatin1(StorageKeys::isUseProxy), value);
}

void AboutLogic::showPrivacyPolicy() {
    QDesktopServices::openUrl(Constant::webSitePage(Constant::privacyPolicyUri));
}

void AboutLogic::showTermsService() {
    QDesktopServices::openUrl(Constant::webSitePage(Constant::termsServiceUri));
}

void AboutLogic::clickLogo() {
    const qint64 now = clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
    const Environment& environment = AppConfig::instance().environment;
    taps_ = now - lastTap_ > environment.logoTapIntervalMs ? 1 : taps_ + 1;
    lastTap_ = now;
    if (taps_ >= environment.logTapCount) {
        taps_ = 0;
        offerLog();
    }
}

void AboutLogic::offerLog() {
    DialogUtils::showConfirmDialog(
        immediate({}), immediate([] {
            if (Navigator* navigator = Navigator::current()) {
                navigator->push(QStringLiteral("/log"));
            }
        }),
        QString(),
        QStringLiteral("version is ") + QString::number(PackageInfo::buildNumber()) +
            QStringLiteral(",是否查看日志？"));
}
