#pragma once

#include "ui/pages/main/main_state.h"
#include "ui/router/page_logic.h"

#include <qcoro/qcorotask.h>
#include <functional>

// The main page's controller. Once the page is on screen it runs the late start-up phase.
class MainLogic : public PageLogic {
    Q_OBJECT
public:
    using LateStart = std::function<QCoro::Task<void>()>;

    explicit MainLogic(LateStart lateStart = {});

    MainState state;

    // Reports the client's launch.
    void onInit() override;
    void onReady() override;
    // Shows the tab; on the way to the settings tab a signed-in user's problem reports are asked
    // for an unread reply.
    void switchTab(int index);

signals:
    void lateStartFinished();

private:
    QCoro::Task<void> runLateStart();
    QCoro::Task<void> reportLaunch();

    LateStart lateStart_;
};
