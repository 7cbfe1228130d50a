/*
 * Drives the main page's background work and its tab choice. onInit sends the launch event and
 * onReady runs the late start-up phase, both as detached tasks that nobody waits for. switchTab
 * only writes state.tabIndex; the page listens to that value and changes the view.
 */
#include "ui/pages/main/main_logic.h"

#include "base/detached_task.h"
#include "base/firebase_utils.h"
#include "base/time_text.h"
#include "global/global_state.h"
#include "platform/device_utils.h"
#include "support/unread_ticket_flag.h"

#include <QPointer>

MainLogic::MainLogic(LateStart lateStart) : lateStart_(std::move(lateStart)) {}

void MainLogic::onInit() {
    startDetached(reportLaunch(), QStringLiteral("app_launch event"));
}

QCoro::Task<void> MainLogic::reportLaunch() {
    const QString deviceCode = co_await DeviceUtils::getDeviceId();
    FirebaseUtils::setEvent(QStringLiteral("app_launch"),
                            {{QStringLiteral("timestamp"), TimeText::plain()},
                             {QStringLiteral("deviceCode"), deviceCode}});
}

void MainLogic::onReady() {
    startDetached(runLateStart(), QStringLiteral("late start-up phase"));
}

QCoro::Task<void> MainLogic::runLateStart() {
    QPointer<MainLogic> self(this);
    // The copy lives in the coroutine's frame, so the callable and its captures survive the wait
    // even if the controller is destroyed; self then tells whether the signal can still be sent.
    LateStart lateStart = lateStart_;
    if (lateStart) {
        co_await lateStart();
    }
    if (self) {
        emit self->lateStartFinished();
    }
}

void MainLogic::switchTab(int index) {
    if (index != MainState::kHomeTab && index != MainState::kSettingsTab) {
        return;
    }
    // Choosing the settings tab while it already shows starts no new query.
    if (index == MainState::kSettingsTab && state.tabIndex() != index &&
        GlobalState::instance().isSignIn()) {
        startDetached(UnreadTicketFlag::refresh(), QStringLiteral("unread-report query"));
    }
    state.tabIndex.set(index);
}
