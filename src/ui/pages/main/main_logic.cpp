#include "ui/pages/main/main_logic.h"

#include "support/unread_tickets.h"

#include <QPointer>

MainLogic::MainLogic(LateStart lateStart) : lateStart_(std::move(lateStart)) {}

void MainLogic::onReady() {
    runLateStart();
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
    if (index == MainState::kSettingsTab && state.tabIndex() != index) {
        // The settings tab marks its Feedback entry while a report has an unread reply.
        QCoro::connect(UnreadTickets::refresh(), this, [] {});
    }
    if (index == MainState::kHomeTab || index == MainState::kSettingsTab) {
        state.tabIndex.set(index);
    }
}
