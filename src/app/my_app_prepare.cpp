#include "app/my_app_prepare.h"

#include "account/user_utils.h"
#include "account/websocket_utils.h"
#include "app/locale_binding.h"
#include "app/pipeline_hooks.h"
#include "base/detached_task.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "base/time_text.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "platform/user_data_protection.h"
#include "support/log_utils.h"

#include <QStackedLayout>

MyAppPrepare::MyAppPrepare(ApplicationBuilder buildApplication, QWidget* parent)
    : QWidget(parent), buildApplication_(std::move(buildApplication)) {
    new LocaleBinding(this);
    layout_ = new QStackedLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* blank = new QWidget(this);
    blank->setAutoFillBackground(true);
    QPalette white = blank->palette();
    white.setColor(QPalette::Window, Qt::white);
    blank->setPalette(white);
    layout_->addWidget(blank);
}

void MyAppPrepare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first build starts the phase; later shows keep its result.
    if (!started_) {
        started_ = true;
        startDetached(prepare(), QStringLiteral("preparation phase"));
    }
}

QCoro::Task<bool> MyAppPrepare::beforeInit() {
    loggerManager().writeOperationLog(QStringLiteral("初始化开始----") + TimeText::plain());
    LocalStorage::init();
    // Not awaited: the check and a rotation it may need run in the background.
    LogUtils::instance().init();
    // Without the user's key the saved sign-in cannot be read, and nothing secret is written.
    co_await UserDataProtection::init();
    installPipelineHooks();
    // The session's part of a sign-out; the screens add theirs with the application.
    SignOutSteps& signOutSteps = GlobalState::instance().signOutSteps();
    signOutSteps.disposeWebSocket = &WebsocketUtils::dispose;
    signOutSteps.clearUserCache = &UserUtils::clearUserCache;
    GlobalState::instance().init(UserUtils::checkUserLogin());
    if (GlobalState::instance().isSignIn()) {
        // A restored session hears a remote sign-out as a new one does.
        startDetached(WebsocketUtils::connect(), QStringLiteral("WebSocket channel"));
    }
    locale_ = Language::localeText(Language::init());
    loggerManager().writeOperationLog(QStringLiteral("当前语言是--") + locale_);
    loggerManager().writeOperationLog(QStringLiteral("beforeInit end"));
    co_return true;
}

QCoro::Task<void> MyAppPrepare::prepare() {
    QPointer<MyAppPrepare> self(this);
    bool ready = false;
    try {
        ready = co_await beforeInit();
    } catch (const std::exception& error) {
        // The white screen stays; nothing is shown, the reason goes to the operation log.
        loggerManager().writeOperationLog(
            QStringLiteral("preparation phase abandoned: ") + QString::fromUtf8(error.what()),
            LogLevel::error);
        ready = false;
    }
    if (!self || !ready) {
        co_return;
    }
    loggerManager().writeOperationLog(QStringLiteral("show main view"));
    application_ = buildApplication_(locale_);
    layout_->addWidget(application_);
    layout_->setCurrentWidget(application_);
    emit applicationShown();
}
