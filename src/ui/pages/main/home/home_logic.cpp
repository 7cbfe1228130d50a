/*
 * Runs connecting, stopping and rebuilding as coroutines that hand over through the shared
 * connection state and the counter `attempt_`. A connect goes from the checks through the
 * configuration fetch to `_startConnected`; a rebuild stops the core first and then joins the same
 * last step. After a wait, a connect or rebuild looks again at whether the page still exists and
 * whether it still holds its number, and gives up silently if not. `onInit` has to run before the
 * page reads the selected location, and `onClose` ends the sign-state subscription made there.
 */
#include "ui/pages/main/home/home_logic.h"

#include "support/update_utils.h"

#include "account/login_utils.h"
#include "base/detached_task.h"
#include "base/firebase_utils.h"
#include "base/logger_manager.h"
#include "base/time_text.h"
#include "config/path_constant.h"
#include "engine/connect_utils.h"
#include "engine/db_utils.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "model/support_records.h"
#include "network/api/base_client_user_api.h"
#include "network/api/client_api.h"
#include "platform/client_manager.h"
#include "platform/device_utils.h"
#include "platform/network_utils.h"
#include "platform/platform_native_utils.h"
#include "support/update_utils.h"
#include "ui/components/dialog_utils.h"
#include "ui/components/toast_utils.h"

#include <qcoro/qcorotimer.h>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace {

void log(const QString& message, LogLevel level = LogLevel::info) {
    loggerManager().writeOperationLog(message, level);
}

GlobalState& global() {
    return GlobalState::instance();
}

// The front's answer, or false when it fails (no front on this platform, a failed worker).
QCoro::Task<bool> startCore() {
    try {
        const bool started = co_await PlatformNativeUtils::startConnect();
        co_return started;
    } catch (const std::exception& error) {
        log(QStringLiteral("startConnect failed---") + QString::fromUtf8(error.what()),
            LogLevel::error);
        co_return false;
    }
}

// A failed stop is logged and swallowed, so callers carry on exactly as after a successful one.
QCoro::Task<void> stopCore() {
    try {
        co_await PlatformNativeUtils::closeConnect();
    } catch (const std::exception& error) {
        log(QStringLiteral("closeConnect failed---") + QString::fromUtf8(error.what()),
            LogLevel::error);
    }
}

// Suspends the caller without blocking the event loop. The timer lives in the coroutine's frame,
// so it lasts until the wait is over.
QCoro::Task<void> wait(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

}  // namespace

void HomeLogic::onInit() {
    signStateListener_ = global().signState.listen(this, [this](const SignState& sign) {
        if (sign == SignState::signIn()) {
            log(QStringLiteral("signState == SignState.signIn"));
            startDetached(getVersionInfo(), QStringLiteral("version check"));
        } else {
            // A sign-out ends every attempt under way; the state's own listener stops the core.
            ++attempt_;
        }
    });
    // Published here so that the page, which reads the value right after this call, has a location
    // to show.
    global().selectedLocation.set(ConnectUtils::getSelectedLocation());
}

void HomeLogic::onReady() {
    log(QStringLiteral("show home view"));
    // Covers a user who is already signed in when the page first shows; later sign-ins come
    // through the listener.
    if (global().isSignIn()) {
        log(QStringLiteral("signed"));
        startDetached(getVersionInfo(), QStringLiteral("version check"));
    }
}

void HomeLogic::onClose() {
    global().signState.unlisten(signStateListener_);
}

QCoro::Task<void> HomeLogic::clickConnect() {
    log(QStringLiteral("clickConnect"));
    if (global().isSignOut()) {
        log(QStringLiteral("unsign in to sign in"));
        // Opened, not awaited: the browser may stay open for long, and the button stays free.
        startDetached(LoginUtils::toLoginH5(), QStringLiteral("web sign-in"));
        co_return;
    }
    // Awaited rather than detached, so the button that was tapped stays busy while the checks run.
    co_await readyConnect();
}

QCoro::Task<void> HomeLogic::clickStop() {
    co_await stopConnect();
}

// Both halves are needed: the number catches a sign-out or a newer attempt, the state catches a
// change that leaves the number alone. For example, attempt 3 loses its claim once a sign-out has
// raised `attempt_` to 4, even if the state reads connecting again.
bool HomeLogic::owns(int attempt, const ConnectState& expected) const {
    return attempt == attempt_ && global().connectState() == expected;
}

QCoro::Task<void> HomeLogic::readyConnect() {
    // Two guards for two phases: `preparing` covers the checks, during which the state is still
    // unConnected, and the state covers everything after them.
    if (state.preparing() || !global().isUnConnected()) {
        log(QStringLiteral("readyConnect return for a connect under way"));
        co_return;
    }
    QPointer<HomeLogic> self(this);
    // The number is taken before the first wait, so a sign-out during the region check is already
    // noticed.
    const int attempt = ++attempt_;
    state.preparing.set(true);
    auto regionCheck = BaseClientUserApi::instance().checkRegionalAvailability();
    const ToastedResult<BaseResponseEntity> available = co_await regionCheck;
    if (!self) {
        co_return;
    }
    // Every way out of the checks with the page still alive has to clear `preparing`; left set, it
    // would turn away each later connect.
    if (!available || attempt != attempt_) {
        state.preparing.set(false);
        co_return;
    }
    // Arguments of an awaited call are named first: a temporary inside the co_await expression
    // may be destroyed twice by this compiler.
    auto vpnCheck = NetworkUtils::isVpnActive(ClientManager::client->getOtherVpnList());
    const bool otherVpn = co_await vpnCheck;
    if (!self) {
        co_return;
    }
    state.preparing.set(false);
    // Another VPN only brings up a warning; the attempt goes on.
    if (otherVpn) {
        ToastUtils::show(translate("otherVpnOpen"));
    }
    // The state was last looked at before two waits, so it is checked again before it is
    // overwritten with connecting.
    if (attempt != attempt_ || !global().isUnConnected() || global().isSignOut()) {
        co_return;
    }
    global().connectState.set(ConnectState::connecting);
    const bool fetched = co_await getConfigAndRules();
    // An attempt that lost its claim returns without touching the state, which by now belongs to
    // whatever overtook it.
    if (!self || !owns(attempt, ConnectState::connecting)) {
        co_return;
    }
    if (!fetched) {
        connectFail();
        co_return;
    }
    co_await _startConnected(attempt, ConnectState::connecting);
}

QCoro::Task<bool> HomeLogic::getConfigAndRules() {
    const bool fetched = co_await ConnectUtils::getConfigAndRules();
    co_return fetched;
}

void HomeLogic::connectFail() {
    global().connectState.set(ConnectState::unConnected);
}

// The order matters: the country database is copied and the configuration written before the core
// starts. Ownership is checked after each of these waits, so an overtaken attempt starts no core.
QCoro::Task<void> HomeLogic::_startConnected(int attempt, ConnectState expected) {
    QPointer<HomeLogic> self(this);
    auto copy = DBUtils::copyAssetsFile(PathConstant::dbFilePath(),
                                        QString::fromLatin1(DBUtils::kCountryDatabaseAsset));
    co_await copy;
    if (!self || !owns(attempt, expected)) {
        co_return;
    }
    // A core started on a document that was not written for this start would run on whatever
    // the file held before: the start fails instead.
    const bool written = co_await ConnectUtils::handleConfig();
    if (!self || !owns(attempt, expected)) {
        co_return;
    }
    if (!written) {
        log(QStringLiteral("handleConfig failed, no core started"), LogLevel::error);
        ToastUtils::show(translate("connectFail"));
        global().connectState.set(ConnectState::unConnected);
        co_return;
    }
    const bool started = co_await startCore();
    if (!self) {
        co_return;
    }
    // Only the number is compared here, not the state, because the state may rightly have moved on
    // from `expected` while the core was starting.
    if (attempt != attempt_) {
        // Signed out while the core was being started: the sign-out's stop may have come before
        // the core existed, so this core is stopped here.
        if (started) {
            co_await stopCore();
        }
        co_return;
    }
    // A successful start sets nothing here; only a failure puts the state back, which lets the
    // user try again.
    if (!started) {
        ToastUtils::show(translate("connectFail"));
        global().connectState.set(ConnectState::unConnected);
    }
}

QCoro::Task<void> HomeLogic::stopConnect() {
    // With no connection there is nothing to stop, and no loading indicator flashes up.
    if (global().isUnConnected()) {
        co_return;
    }
    QPointer<HomeLogic> self(this);
    DialogUtils::showLoading();
    co_await stopCore();
    // The loading indicator stays up during this pause, and the state is reset only afterwards.
    co_await wait(kStopSettle);
    FirebaseUtils::setEvent(QStringLiteral("stop_accelerate"),
                            {{QStringLiteral("timestamp"), TimeText::plain()},
                             {QStringLiteral("mode"), QStringLiteral("smart")},
                             {QStringLiteral("success"), QStringLiteral("true")}});
    auto dismissal = DialogUtils::dismissDialog();
    co_await dismissal;
    // From connected, a stop ends in unConnected. In a rebuild the state is reloadConnect and has
    // to survive, because `updateConnect` checks for exactly that value before it starts the new
    // core.
    if (!global().isConnecting() && !global().isReloadConnect()) {
        global().connectState.set(ConnectState::unConnected);
    }
}

QCoro::Task<void> HomeLogic::updateConnect() {
    QPointer<HomeLogic> self(this);
    bool available = true;
    // The cached configuration and rules are reused; a fetch happens only when either of them is
    // missing.
    if (!ConnectUtils::cachedConfig || !ConnectUtils::cachedRules) {
        log(QStringLiteral("配置和规则为空，重新获取"));
        available = co_await getConfigAndRules();
        if (!self) {
            co_return;
        }
    }
    // The state has not been moved to reloadConnect yet, so the stop below ends a connected
    // session in unConnected instead of keeping it for a rebuild.
    if (!available) {
        log(QStringLiteral("重新获取配置失败，准备断开加速"));
        DialogUtils::showInfoDialog(QStringLiteral("获取配置失败，已断开连接"));
        co_await stopConnect();
        co_return;
    }
    if (!global().isConnected()) {
        // Stopped or signed out while the configuration was being fetched.
        co_return;
    }
    log(QStringLiteral("updateConnect start"));
    const int attempt = ++attempt_;
    // Set before the stop, since `stopConnect` looks at this state to decide whether to reset it.
    global().connectState.set(ConnectState::reloadConnect);
    co_await stopConnect();
    if (!self || !owns(attempt, ConnectState::reloadConnect)) {
        co_return;
    }
    co_await _startConnected(attempt, ConnectState::reloadConnect);
}

// Acts only in the two settled states. While a connection is being made or rebuilt, the call is
// only logged, with the state's number.
void HomeLogic::switchConnectType() {
    log(QStringLiteral("switchConnectType start"));
    log(QStringLiteral("switchConnectType saveConnectType finish"));
    const ConnectState current = global().connectState();
    if (current == ConnectState::unConnected) {
        log(QStringLiteral("switchConnectType GlobalState is UnConnected"));
        startDetached(readyConnect(), QStringLiteral("connect"));
    } else if (current == ConnectState::connected) {
        log(QStringLiteral("switchConnectType GlobalState is Connected"));
        startDetached(updateConnect(), QStringLiteral("rebuild"));
    } else {
        log(QStringLiteral("WTF！！！！！当前状态为") + QString::number(current.value));
    }
}

QCoro::Task<void> HomeLogic::getVersionInfo() {
    auto request = ClientApi::instance().getAppVersion(DeviceUtils::getDeviceType());
    const ApiResult<CheckVersionResponseEntity> answer = co_await request;
    if (!answer) {
        // A failure that ended the session gets no toast here; other failures show their message.
        if (!answer.failure().endedSession()) {
            ToastUtils::show(answer.failure().message);
        }
        co_return;
    }
    if (!answer->data || answer->data->empty()) {
        co_return;
    }
    log(QStringLiteral("getVersionInfoSuccess"));
    const CheckVersionResponseData newest = answer->data->front();
    const std::optional<QString> code = UpdateUtils::checkNeedUpdate(newest, true);
    // No code at all and the explicit noUpdate code both end the check without a dialog.
    if (!code || *code == QLatin1String(UpdateUtils::noUpdate)) {
        co_return;
    }
    log(QStringLiteral("showUpdateDialog"));
    // The callback holds its own copy of the name, because it can run after this coroutine and
    // `newest` are gone.
    const QString versionName = newest.versionName.asOptional().value_or(QString());
    UpdateUtils::showUpdateDialog(
        newest, *code, [versionName] { UpdateUtils::saveIgnoreVersionName(versionName); });
}
