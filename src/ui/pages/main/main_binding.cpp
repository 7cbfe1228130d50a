/*
 * Keeps the late start-up phase in a function-local static and gives a copy to each MainLogic it
 * creates.
 */
#include "ui/pages/main/main_binding.h"

namespace {
MainLogic::LateStart& lateStartPhase() {
    static MainLogic::LateStart phase;
    return phase;
}
}  // namespace

MainLogic* MainBinding::dependencies() {
    return new MainLogic(lateStartPhase());
}

void MainBinding::setLateStart(MainLogic::LateStart lateStart) {
    lateStartPhase() = std::move(lateStart);
}
