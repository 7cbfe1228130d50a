#include "ui/pages/main/main_logic.h"

#include "base/detached_task.h"

#include <QPointer>

MainLogic::MainLogic(LateStart lateStart) : lateStart_(std::move(lateStart)) {}

void MainLogic::onReady() {
    startDetached(runLateStart(), QStringLiteral("late start-up phase"));
}

QCoro::Task<void> MainLogic::runLateStart() {
    QPointer<MainLogic> self(this);
    LateStart lateStart = lateStart_;
    if (lateStart) {
        co_await lateStart();
    }
    if (self) {
        emit self->lateStartFinished();
    }
}

void MainLogic::switchTab(int index) {
    if (index == MainState::kHomeTab || index == MainState::kSettingsTab) {
        state.tabIndex.set(index);
    }
}
