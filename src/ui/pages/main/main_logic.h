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

    void onReady() override;
    void switchTab(int index);

signals:
    void lateStartFinished();

private:
    QCoro::Task<void> runLateStart();

    LateStart lateStart_;
};
