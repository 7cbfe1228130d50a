/*
 * Carries out the about screen's actions and writes what it shows into the state. onInit loads the
 * stored proxy mode and onReady the version name. The update check goes from the sign-in test
 * through the request to an offer or a toast, while logo taps are counted by their distance in
 * time.
 */
#include "ui/pages/about/about_logic.h"

#include "account/login_utils.h"
#include "base/local_storage.h"
#include "config/app_config.h"
#include "config/constant.h"
#include "config/package_info.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "network/api/client_api.h"
#include "platform/device_utils.h"
#include "platform/system_proxy.h"
#include "support/update_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"
#include "ui/router/app_pages.h"

#include <QDateTime>
#include <QDesktopServices>

void AboutLogic::onInit() {
    state.isUseProxy.set(LocalStorage::getBool(StorageKeys::isUseProxy));
}

void AboutLogic::onReady() {
    state.version.set(PackageInfo::versionName());
}

QCoro::Task<void> AboutLogic::clickUpdate() {
    if (!GlobalState::instance().isSignIn()) {
        auto signIn = LoginUtils::toLoginH5();
        co_await signIn;
        co_return;
    }
    // Nothing below reads the controller, which the screen's closing may delete meanwhile.
    DialogUtils::showLoading();
    auto request = ClientApi::instance().getAppVersion(DeviceUtils::getDeviceType());
    const ApiResult<CheckVersionResponseEntity> answer = co_await request;
    // The loading dialog goes before the answer is judged, so none of the branches below leaves it
    // on the screen.
    auto dismissing = DialogUtils::dismissDialog();
    co_await dismissing;
    if (!answer) {
        // A failure that ended the session gets no toast here.
        if (!answer.failure().endedSession()) {
            ToastUtils::show(answer.failure().message);
        }
        co_return;
    }
    // Missing data and an empty list both count as up to date.
    if (!answer->data || answer->data->empty()) {
        ToastUtils::show(translate("latestVersion"));
        co_return;
    }
    const CheckVersionResponseData newest = answer->data->front();
    // Asked by hand, a version the user skipped is offered all the same.
    const std::optional<QString> code = UpdateUtils::checkNeedUpdate(newest);
    if (!code || *code == QLatin1String(UpdateUtils::noUpdate)) {
        ToastUtils::show(translate("latestVersion"));
        co_return;
    }
    UpdateUtils::showUpdateDialog(newest, *code);
}

void AboutLogic::clickProxy(bool value) {
    // A connection keeps the mode it was started with, from its first step to its stop.
    if (!GlobalState::instance().isUnConnected()) {
        return;
    }
    // Switching on only stores the choice; switching off also cancels the system proxy.
    if (!value) {
        SystemProxy::cancel();
    }
    state.isUseProxy.set(value);
    LocalStorage::setBool(StorageKeys::isUseProxy, value);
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
    // The gap is measured from the previous tap, not from the first of the series. With a limit of
    // 500 ms, taps at 1000, 1400 and 2000 count 1, 2 and 1, as the last gap is 600. A `lastTap_`
    // of 0 means no tap yet.
    taps_ = lastTap_ != 0 && now - lastTap_ <= environment.logoTapIntervalMs ? taps_ + 1 : 1;
    lastTap_ = now;
    if (taps_ >= environment.logTapCount) {
        // Back to 0, so the next tap counts as 1 and a full new series is needed for another
        // offer.
        taps_ = 0;
        offerLog();
    }
}

void AboutLogic::offerLog() {
    // The cancel action is empty; the confirm action opens the log page.
    DialogUtils::showConfirmDialog(
        immediate({}), immediate([] { AppPages::open(AppPages::log); }), QString(),
        QStringLiteral("version is ") + QString::number(PackageInfo::buildNumber()) +
            QStringLiteral(",是否查看日志？"));
}
